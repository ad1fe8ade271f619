/*
 * Turns INI text into sections and keys and back, and can also change one key inside a text in
 * place. Reading goes through ReadIniDocument, which sorts lines into keys and strays; ParseRawIni
 * drops the strays, and TypedIni then turns the strings into values. Writing typed sections first
 * builds an IniDocument, so both writers share one output format. SetIniEntry builds no document:
 * it scans the text itself, so its rules for headings, keys and repeats must stay in step with the
 * reader's.
 */
#include "host/files/ini.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "host/text/text_util.hpp"

namespace qlv::host {

namespace {
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
}  // namespace

// `current` and `stray_lines` follow the section being read, and point into maps of `out`. Adding
// further sections does not move a std::map's elements, so the pointers stay good.
IniDocument ReadIniDocument(std::string_view text, std::vector<IniProblem>* problems) {
  IniDocument out;
  std::vector<std::string>* stray_lines = &out.leading_lines;
  RawIniSection* current = nullptr;
  bool under_broken_section = false;
  // A UTF-8 byte order mark at the start is not part of the first line.
  if (text.substr(0, 3) == kByteOrderMark) text.remove_prefix(3);
  LineReader lines(text);
  std::string_view line;
  auto stray = [&](const char* what) {
    if (problems && what) problems->push_back({lines.number(), what});
    // Kept without its line end: carriage returns left before the "\n" are not written back.
    std::string_view kept = line;
    while (!kept.empty() && kept.back() == '\r') kept.remove_suffix(1);
    stray_lines->emplace_back(kept);
  };
  while (lines.next(line)) {
    std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == '#') continue;
    if (trimmed.front() == '[') {
      // A lone "[" fails here too, as its last character is "[", so the name's length of size - 2
      // below cannot wrap. "[]" passes and opens a section with an empty name.
      if (trimmed.back() != ']') {
        stray("a section line without its closing \"]\"; it and its keys are kept as written");
        // `current` and `stray_lines` still belong to the section before, so the broken heading
        // and the keys under it become strays of that section instead of overwriting its keys.
        under_broken_section = true;
        continue;
      }
      std::string name(trimmed.substr(1, trimmed.size() - 2));
      current = &out.sections[name];
      stray_lines = &out.stray_lines[name];
      under_broken_section = false;
      continue;
    }
    auto eq = line.find('=');
    if (eq == std::string_view::npos) {
      stray("a line that is neither a section, a key nor a comment; it is kept as written");
      continue;
    }
    std::string_view key = Trim(line.substr(0, eq));
    if (key.empty()) {
      stray("a key without a name; it is kept as written");
    } else if (under_broken_section) {
      stray(nullptr);  // reported with its section line
    } else if (!current) {
      stray("a key before the first section; it is kept as written");
    } else {
      // The split is at the first "=", so "a=b=c" gives key "a" with value "b=c".
      current->insert_or_assign(std::string(key), std::string(Trim(line.substr(eq + 1))));
    }
  }
  return out;
}

RawIniSections ParseRawIni(std::string_view text, std::vector<IniProblem>* problems) {
  return ReadIniDocument(text, problems).sections;
}

bool IsIniKeyName(std::string_view name) {
  return !name.empty() && Trim(name).size() == name.size() &&
         name.find_first_of("=[#\r\n") == std::string_view::npos;
}

Value IniValue(std::string_view text) {
  if (text == "true") return true;
  if (text == "false") return false;
  // strtod skips leading blanks, so without this test " 5" would become a number.
  if (!text.empty() && text.find_first_of(" \t\r\n\v\f") == std::string_view::npos) {
    std::string s(text);
    char* end = nullptr;
    double n = std::strtod(s.c_str(), &end);
    // The whole text must be used up: "12px" stops after "12" and stays text. "inf", "nan" and an
    // overflowing "1e999" are not finite and stay text as well.
    if (end == s.c_str() + s.size() && std::isfinite(n)) return n;
  }
  return std::string(text);
}

IniSections TypedIni(const RawIniSections& sections) {
  IniSections out;
  for (const auto& [name, keys] : sections) {
    IniSection& section = out[name];
    for (const auto& [key, value] : keys) section.emplace(key, IniValue(value));
  }
  return out;
}

IniSections ParseIni(std::string_view text, std::vector<IniProblem>* problems) {
  return TypedIni(ParseRawIni(text, problems));
}

void WarnIniProblems(Log& log, std::string_view path, const std::vector<IniProblem>& problems) {
  for (const IniProblem& p : problems)
    log.warn(std::string(path) + " line " + std::to_string(p.line) + ": " + p.what);
}

std::optional<std::string> IniText(const Value& value) {
  if (value.is_nil() || value.is_table()) return std::nullopt;
  std::string s = value.to_plain_text();
  // One value is one line: line breaks inside a text would open new keys or sections.
  for (char& c : s)
    if (c == '\n' || c == '\r') c = ' ';
  return s;
}

// Values without a text form are left out, but their section's heading is still written.
std::string WriteIni(const IniSections& sections) {
  IniDocument document;
  for (const auto& [name, keys] : sections) {
    RawIniSection& raw = document.sections[name];
    for (const auto& [key, value] : keys)
      if (auto text = IniText(value)) raw.emplace(key, std::move(*text));
  }
  return WriteIni(document);
}

std::string WriteIni(const IniDocument& document) {
  std::string out;
  auto write_lines = [&](const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      out += line;
      out += '\n';
    }
  };
  write_lines(document.leading_lines);
  for (const auto& [name, keys] : document.sections) {
    out += '[';
    out += name;
    out += "]\n";
    for (const auto& [key, value] : keys) {
      out += key;
      out += '=';
      out += value;
      out += '\n';
    }
    // Strays must follow the keys. Were a stray "[B" written first, the next reading would take
    // the section's own keys for keys of a broken section and make them strays.
    if (auto it = document.stray_lines.find(name); it != document.stray_lines.end())
      write_lines(it->second);
    out += '\n';
  }
  // A first stray line that starts with a byte order mark keeps it: the reader takes one away.
  if (out.starts_with(kByteOrderMark)) out.insert(0, kByteOrderMark);
  return out;
}

std::string SetIniEntry(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value) {
  // The scan records offsets into `text`; they fit `out` because it stays an identical copy until
  // the edit at the end.
  std::string out(text);
  // Where the key's line stands (its value's bytes), and where a new line would go.
  std::size_t value_at = std::string_view::npos, value_end = 0;
  // Stays npos when no heading of the section is found, which later means the section must be
  // added.
  std::size_t insert_at = std::string_view::npos;
  std::string_view line_end = "\n";
  bool inside = false;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t newline = text.find('\n', start);
    const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
    const std::size_t next = newline == std::string_view::npos ? text.size() : newline + 1;
    std::string_view line = text.substr(start, end - start);
    const bool carriage = !line.empty() && line.back() == '\r';
    if (carriage) line.remove_suffix(1);
    // The mark is dropped from `trimmed` alone; `line` keeps it, so offsets counted from `start`
    // stay right.
    std::string_view trimmed = Trim(
        start == 0 && line.starts_with(kByteOrderMark) ? line.substr(kByteOrderMark.size()) : line);
    const std::size_t eq = line.find('=');
    if (!trimmed.empty() && trimmed.front() == '[') {
      // A section line without its "]" opens no section: the reader keeps the keys under it
      // as stray lines.
      inside = trimmed.back() == ']' && trimmed.substr(1, trimmed.size() - 2) == section;
      // A repeated heading moves the place forward, so the new key goes into the section's last
      // stretch.
      if (inside) insert_at = next;
    } else if (inside && !trimmed.empty() && trimmed.front() != '#' &&
               eq != std::string_view::npos && !Trim(line.substr(0, eq)).empty()) {
      insert_at = next;
      // The scan goes on after a match, so a later duplicate replaces the offsets, matching the
      // reader, where the last value wins. For key "x" in "[A]\nx=1\n", the line starts at 4,
      // value_at is 6 and value_end 7. For "x=" both are 6, and the value is inserted there.
      if (Trim(line.substr(0, eq)) == key) {
        // The blanks before the value stay as they were.
        value_at = start + std::min(line.find_first_not_of(" \t", eq + 1), line.size());
        value_end = start + line.size();
      }
    }
    if (inside) line_end = carriage ? "\r\n" : "\n";
    start = next;
  }
  if (value_at != std::string_view::npos) {
    out.replace(value_at, value_end - value_at, value);
    return out;
  }
  const std::string entry = std::string(key) + "=" + std::string(value);
  if (insert_at == std::string_view::npos) {
    if (!out.empty() && out.back() != '\n') out += '\n';
    return out + "[" + std::string(section) + "]\n" + entry + "\n";
  }
  // The section's last line may be the text's last, without a line end.
  const bool unended = insert_at == out.size() && !out.empty() && out.back() != '\n';
  // Adding "y=2" to "[A]\nx=1" finds insert_at 7, the text's size, with no line end before it. The
  // line end then goes in front of the entry, giving "[A]\nx=1\ny=2", still unended; otherwise it
  // goes behind.
  out.insert(insert_at, (unended ? std::string(line_end) : std::string()) + entry +
                            (unended ? std::string() : std::string(line_end)));
  return out;
}

}  // namespace qlv::host
