/*
 * Turns INI text into maps of sections and back again, with no state kept between calls.
 * ParseRawIni walks the lines and alone decides what is malformed; ParseIni runs it first, then
 * types the values through IniValue. WriteIni goes the other way and asks IniText for each value's
 * text.
 */
#include "host/ini.hpp"

#include <cmath>
#include <cstdlib>
#include <string>

#include "host/text_util.hpp"

namespace qlv::host {

std::optional<RawIniSections> ParseRawIni(std::string_view text,
                                          std::vector<IniProblem>* problems) {
  RawIniSections out;
  RawIniSection* current = nullptr;
  bool reported_orphans = false;
  // A UTF-8 byte order mark at the start is not part of the first line.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  LineReader lines(text);
  auto report = [&](std::string what) {
    if (problems) problems->push_back({lines.number(), std::move(what)});
  };
  std::string_view line;
  while (lines.next(line)) {
    std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == '#') continue;
    if (trimmed.front() == '[') {
      if (trimmed.back() != ']') {
        report("a section line without its closing \"]\"");
        return std::nullopt;
      }
      // A lone "[" has already failed the test above, so the length here is at least 2. The
      // pointer stays good as later sections are added, since std::map never moves its elements.
      current = &out[std::string(trimmed.substr(1, trimmed.size() - 2))];
      continue;
    }
    // The split is made on the untrimmed line, so the value keeps its blanks: "Rate= 1.5" gives
    // the key "Rate" and the value " 1.5", which IniValue then leaves as text.
    auto eq = line.find('=');
    if (eq == std::string_view::npos) {
      report("a line that is neither a section, a key nor a comment");
      return std::nullopt;
    }
    std::string_view key = Trim(line.substr(0, eq));
    if (key.empty()) {
      report("a key without a name");
      return std::nullopt;
    }
    if (!current) {
      if (!reported_orphans) report("keys before the first section are ignored");
      reported_orphans = true;
      continue;
    }
    current->insert_or_assign(std::string(key), std::string(line.substr(eq + 1)));
  }
  return out;
}

bool IsIniKeyName(std::string_view name) {
  return !name.empty() && Trim(name).size() == name.size() &&
         name.find_first_of("=[#\r\n") == std::string_view::npos;
}

Value IniValue(std::string_view text) {
  if (text == "true") return true;
  if (text == "false") return false;
  // strtod skips leading blanks and reads an empty string as 0 with nothing left over, so both are
  // kept from it; isfinite leaves "inf" and "nan" as text.
  if (!text.empty() && text.find_first_of(" \t\r\n\v\f") == std::string_view::npos) {
    std::string s(text);
    char* end = nullptr;
    double n = std::strtod(s.c_str(), &end);
    if (end == s.c_str() + s.size() && std::isfinite(n)) return n;
  }
  return std::string(text);
}

std::optional<IniSections> ParseIni(std::string_view text, std::vector<IniProblem>* problems) {
  auto raw = ParseRawIni(text, problems);
  if (!raw) return std::nullopt;
  IniSections out;
  for (const auto& [name, keys] : *raw) {
    IniSection& section = out[name];
    for (const auto& [key, value] : keys) section.emplace(key, IniValue(value));
  }
  return out;
}

std::optional<std::string> IniText(const Value& value) {
  if (value.is_nil() || value.is_table()) return std::nullopt;
  std::string s = value.to_plain_text();
  // One value is one line: line breaks inside a text would open new keys or sections.
  for (char& c : s)
    if (c == '\n' || c == '\r') c = ' ';
  return s;
}

std::string WriteIni(const IniSections& sections) {
  std::string out;
  for (const auto& [name, keys] : sections) {
    out += '[';
    out += name;
    out += "]\n";
    for (const auto& [key, value] : keys) {
      // A nil or table value drops its whole line, but its section's heading has already been
      // written and stays.
      auto text = IniText(value);
      if (!text) continue;
      out += key;
      out += '=';
      out += *text;
      out += '\n';
    }
    out += '\n';
  }
  return out;
}

}  // namespace qlv::host
