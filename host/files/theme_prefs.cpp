/*
 * Keeps theme preferences in memory as sections of typed values, each beside its file text, and
 * moves them to and from one INI file. declare rereads the file, lays the unsaved values over it,
 * adds missing defaults and rebuilds the option rows. Lookups go through section_with, which loads
 * the file on first use. set passes through apply, which marks the data dirty, and remembers the
 * change as pending until save has written it. The rows hold only choices; their current selection
 * is worked out from the sections each time.
 */
#include "host/files/theme_prefs.hpp"

#include <algorithm>

#include "host/files/file_system.hpp"
#include "host/files/ini.hpp"
#include "host/log.hpp"
#include "host/message_bus.hpp"
#include "platform/theme.hpp"

namespace qlv::host {
namespace {

// The name in quotes, its line breaks shown as "\n", so that it stays on one log line.
std::string QuotedForLog(const std::string& name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else
      out += c;
  }
  return out + '"';
}

// The numbers serve only to be compared with each other; 0 takes nil and whatever else is left.
int TypeOf(const Value& v) {
  if (v.is_bool()) return 1;
  if (v.is_number()) return 2;
  if (v.is_text()) return 3;
  if (v.is_table()) return 4;
  return 0;
}

}  // namespace

HostThemePrefService::HostThemePrefService(HostFileSystem& files, HostLog& log,
                                           HostMessageBus& messages, const ThemeResources& theme)
    : files_(files), log_(log), messages_(messages), theme_(theme) {}

std::string HostThemePrefService::own_section() const {
  return theme_.folder_name();
}

// Reads the disk afresh and leaves the loaded sections alone. A missing file gives empty sections,
// while nullopt means the file is there but could not be read.
std::optional<IniSections> HostThemePrefService::read_file() const {
  if (!files_.exists(kFile)) return IniSections{};
  const std::optional<std::string> text = files_.read_saved(kFile, kFileLimit);
  if (!text) return std::nullopt;
  return ParseIni(*text);
}

void HostThemePrefService::read_from_disk() const {
  // Set before the read, so that after a failure ensure_loaded does not try again and log the
  // error on every lookup. declare calls this directly and so does retry.
  loaded_ = true;
  unreadable_ = false;
  sections_.clear();
  leading_lines_.clear();
  stray_lines_.clear();
  if (!files_.exists(kFile)) return;
  std::string why;
  const std::optional<std::string> text = files_.read_saved(kFile, kFileLimit, &why);
  if (!text) {
    unreadable_ = true;
    log_.error(std::string(kFile) + " cannot be read (it " + why +
               "); it is left as it is and theme preferences stay in memory");
    return;
  }
  std::vector<IniProblem> problems;
  IniDocument document = ReadIniDocument(*text, &problems);
  WarnIniProblems(log_, kFile, problems);
  for (auto& [name, keys] : document.sections) {
    Section& section = sections_[name];
    // Braces evaluate left to right, so the value is parsed from the text before the text is moved
    // away.
    for (auto& [key, text_value] : keys)
      section.emplace(key, Entry{IniValue(text_value), std::move(text_value)});
  }
  leading_lines_ = std::move(document.leading_lines);
  stray_lines_ = std::move(document.stray_lines);
}

bool HostThemePrefService::usable_name(const std::string& key) const {
  if (IsIniKeyName(key)) return true;
  log_.error("Theme preference " + QuotedForLog(key) +
             " refused: a name must have a character other than blanks, no blanks around it, "
             "and no \"=\", \"[\", \"#\" or line break");
  return false;
}

// A refused name makes the result false, but the other declarations still take effect.
bool HostThemePrefService::declare(const ThemePrefDeclarations& decls) {
  read_from_disk();
  bool all_declared = true;
  // Values set since the last write stand over the file's: a reload of the scripts keeps them.
  for (const auto& [key, value] : pending_) apply(key, value);
  // Fetched after the pending values are back in place, so the check for an existing key below
  // sees them and a default does not displace them.
  Section& own = sections_[own_section()];
  rows_.clear();
  for (const auto& [key, decl] : decls) {
    if (!usable_name(key)) {
      all_declared = false;
      continue;
    }
    // Goes in without setting dirty_, so declaring alone causes no write; the default reaches the
    // file with the next save that a set value brings about.
    if (!own.count(key) && !decl.Default.is_nil())
      own.emplace(key, Entry{decl.Default, IniText(decl.Default)});
    // A preference without choices keeps its value but gets no row.
    if (decl.Choices.empty()) continue;
    Row r{key, decl.Choices, decl.Values, decl.Default};
    if (r.values.empty()) {
      // Without separate values the choice texts themselves are what gets stored.
      for (const auto& c : decl.Choices) r.values.emplace_back(c);
    } else {
      if (r.values.size() != r.choices.size()) {
        log_.warn("Theme preference " + key + " has " + std::to_string(r.choices.size()) +
                  " choices but " + std::to_string(r.values.size()) + " values; it gets no row");
        continue;
      }
      // One value of another type than the default costs the key its row: with a default of true
      // and the values 0 and 1, type 1 meets type 2. A nil default skips the check.
      if (!decl.Default.is_nil() &&
          std::any_of(r.values.begin(), r.values.end(),
                      [&](const Value& v) { return TypeOf(v) != TypeOf(r.default_value); }))
        continue;
    }
    rows_.push_back(std::move(r));
  }
  return all_declared;
}

// Looks in the theme's own section, then the fallback one, then the rest in name order, and takes
// the first that has the key. The pointer leads into sections_, so it must not be kept across a
// reread, which clears them.
const HostThemePrefService::Section* HostThemePrefService::section_with(
    const std::string& key) const {
  ensure_loaded();
  auto has = [&](const std::string& name) -> const Section* {
    auto s = sections_.find(name);
    return s != sections_.end() && s->second.count(key) ? &s->second : nullptr;
  };
  if (auto* s = has(own_section())) return s;
  if (auto* s = has(kFallbackSection)) return s;
  for (const auto& [name, section] : sections_)
    if (section.count(key)) return &section;
  return nullptr;
}

Value HostThemePrefService::get(const std::string& key) const {
  const Section* s = section_with(key);
  if (!s) {
    log_.warn("No theme preference named " + key);
    return {};
  }
  return s->find(key)->second.value;
}

// Removing a key that no section has counts as success but leaves nothing pending. For a key set
// twice, only the later value is kept for the next reread.
bool HostThemePrefService::set(const std::string& key, const Value& value) {
  if (!usable_name(key)) return false;
  if (apply(key, value)) pending_.insert_or_assign(key, value);
  return true;
}

bool HostThemePrefService::apply(const std::string& key, const Value& value) {
  const Section* found = section_with(key);
  if (value.is_nil() && !found) return false;  // nothing to remove: the file does not change
  // The value changes in the section where get() finds it, even another theme's, so that get()
  // returns the new value at once. Only a key found nowhere starts in the own section. The cast
  // merely drops the const that section_with adds: the section belongs to this object, and this
  // method is not const.
  Section& target = found ? const_cast<Section&>(*found) : sections_[own_section()];
  if (value.is_nil())
    target.erase(key);
  else
    target.insert_or_assign(key, Entry{value, IniText(value)});
  dirty_ = true;
  return true;
}

IniDocument HostThemePrefService::document() const {
  IniDocument out{leading_lines_, {}, stray_lines_};
  for (const auto& [name, entries] : sections_) {
    RawIniSection& section = out.sections[name];
    // An entry without text has no INI form; it is left out of the file and lives in memory only.
    for (const auto& [key, entry] : entries)
      if (entry.text) section.emplace(key, *entry.text);
  }
  return out;
}

bool HostThemePrefService::save() {
  ensure_loaded();
  // Comes before the unreadable check, so with nothing set, saving succeeds even when the file
  // could not be read.
  if (!dirty_) return true;
  if (unreadable_) {
    log_.error(std::string("Theme preferences not saved: ") + kFile +
               " could not be read, so it is not written over");
    return false;
  }
  if (!files_.write(kFile, WriteIni(document()))) {
    // The file system has said why; this says what was lost.
    log_.error(std::string("Theme preferences not saved to ") + kFile);
    return false;
  }
  // Reached only after a successful write. A failed one leaves dirty_ and pending_ as they are, so
  // the next save tries again and a reread still restores the values.
  dirty_ = false;
  pending_.clear();
  ++write_count_;
  return true;
}

// Null for a key without a row. The pointer is good until the next declare rebuilds rows_.
const HostThemePrefService::Row* HostThemePrefService::row(const std::string& key) const {
  auto it = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return r.key == key; });
  return it == rows_.end() ? nullptr : &*it;
}

std::vector<std::string> HostThemePrefService::row_keys() const {
  std::vector<std::string> keys;
  for (const Row& r : rows_) keys.push_back(r.key);
  return keys;
}

std::vector<std::string> HostThemePrefService::row_choices(const std::string& key) const {
  const Row* r = row(key);
  return r ? r->choices : std::vector<std::string>{};
}

// Gives the index of the stored value, else of the default, else 0. With values 1, 2, 3, a stored
// 5 and a default of 2, the result is 1.
int HostThemePrefService::row_selection(const std::string& key) const {
  const Row* r = row(key);
  if (!r) return 0;
  auto index_of = [&](const Value& v) -> int {
    for (std::size_t i = 0; i < r->values.size(); ++i)
      if (r->values[i] == v) return static_cast<int>(i);
    return -1;
  };
  const Section* s = section_with(key);
  if (s) {
    if (int i = index_of(s->find(key)->second.value); i >= 0) return i;
  }
  if (int i = index_of(r->default_value); i >= 0) return i;
  return 0;
}

void HostThemePrefService::choose(const std::string& key, int index) {
  const Row* r = row(key);
  // A key without a row or an index out of range changes nothing and sends no message.
  if (!r || index < 0 || index >= static_cast<int>(r->values.size())) return;
  set(key, r->values[static_cast<std::size_t>(index)]);
  // The message follows the set, so a listener that calls get() reads the new value.
  Value params = Value::table(true);
  params.as_table().set("Name", key);
  messages_.broadcast("ThemePrefChanged", params);
}

}  // namespace qlv::host
