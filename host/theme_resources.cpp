/*
 * Answers the theme's strings, metrics, sounds and pictures from two tables in memory and from
 * files under the theme folder. load() fills the tables, the set and remove methods change them in
 * place, and the lookups read them without going back to the disk. Sound and picture names are
 * looked up on disk at each call. A theme switch changes only a name and a count here: the paths
 * built in this code stay under kFolderPath.
 */
#include "host/theme_resources.hpp"

#include <algorithm>

#include "host/files/file_system.hpp"
#include "host/log.hpp"

namespace qlv::host {
namespace {

// Nothing (and an error) when the file cannot be read; stray lines are warned about.
std::optional<RawIniSections> ReadIniFile(const HostFileSystem& files, HostLog& log,
                                          const std::string& path) {
  auto text = files.read(path);
  if (!text) {
    log.error("Could not read " + path);
    return std::nullopt;
  }
  std::vector<IniProblem> problems;
  // Problems do not void the file: what could be parsed is still returned.
  RawIniSections out = ParseRawIni(*text, &problems);
  WarnIniProblems(log, path, problems);
  return out;
}

}  // namespace

HostThemeResources::HostThemeResources(HostFileSystem& files, HostLog& log)
    : files_(files), log_(log) {}

void HostThemeResources::load() {
  std::string path = std::string(kFolderPath) + "/languages/" + current_language() + ".ini";
  // With "en" the path is "/Themes/Quorlavine/languages/en.ini". If it cannot be read, the strings
  // already held stay, and the metrics are read all the same.
  if (auto s = ReadIniFile(files_, log_, path)) strings_ = std::move(*s);
  read_metrics();
}

void HostThemeResources::read_metrics() {
  std::string path = std::string(kFolderPath) + "/screens.ini";
  // A successful read replaces the whole table; a failed one leaves the old table, with the values
  // set_metric put there.
  if (auto m = ReadIniFile(files_, log_, path)) metrics_ = TypedIni(*m);
}

bool HostThemeResources::has_string(const std::string& section, const std::string& key) const {
  auto s = strings_.find(section);
  return s != strings_.end() && s->second.count(key) > 0;
}

// An unknown section or key gives the key itself as text, so callers that must tell the two apart
// ask has_string first.
std::string HostThemeResources::get_string(const std::string& section,
                                           const std::string& key) const {
  auto s = strings_.find(section);
  if (s == strings_.end()) return key;
  auto k = s->second.find(key);
  return k == s->second.end() ? key : k->second;
}

Value HostThemeResources::metric(const std::string& section, const std::string& key) const {
  auto s = metrics_.find(section);
  if (s == metrics_.end()) return {};
  auto k = s->second.find(key);
  if (k == s->second.end()) return {};
  // Numbers and other non-text values skip the resolver. Text it has no answer for is returned as
  // written, and an answer is not stored in the table.
  if (k->second.is_text()) {
    if (auto resolver = resolvers_.last())
      if (std::optional<Value> answer = (*resolver)(k->second.as_text())) return *answer;
  }
  return k->second;
}

Subscription HostThemeResources::set_value_resolver(ValueResolver resolver) {
  return resolvers_.add(std::move(resolver));
}

std::optional<std::string> HostThemeResources::sound_path(const std::string& name) const {
  if (auto resolver = sound_resolvers_.last())
    if (std::optional<std::string> answer = (*resolver)(name)) return answer;
  // A sound name never leaves the sounds folder.
  if (name.empty() || name.find("..") != std::string::npos) return std::nullopt;
  const std::string base = std::string(kFolderPath) + "/Sounds/" + name;
  // The bare name comes first, so "hit.wav" is found as it is, while "hit" finds "hit.ogg" before
  // "hit.wav". The folder check matters for the bare name, which may be a subfolder.
  for (const char* ext : {"", ".ogg", ".oga", ".mp3", ".wav"})
    if (files_.exists(base + ext) && !files_.is_dir(base + ext)) return base + ext;
  return std::nullopt;
}

Subscription HostThemeResources::set_sound_resolver(SoundResolver resolver) {
  return sound_resolvers_.add(std::move(resolver));
}

std::string HostThemeResources::graphic_path(const std::string& name) const {
  const std::string path = std::string(kFolderPath) + "/Graphics/" + name;
  if (files_.exists(path)) return path;
  const auto slash = path.rfind('/');
  const auto dot = path.rfind('.');
  // A last dot that stands before the last slash belongs to a folder, so the name has no extension
  // to swap.
  if (dot == std::string::npos || dot < slash) return path;
  const std::string stem = path.substr(0, dot);
  for (const char* ext : {".png", ".jpg", ".jpeg"})
    if (files_.exists(stem + ext)) return stem + ext;
  // A path returned here does not mean that the file exists.
  return path;
}

void HostThemeResources::reload_metrics() {
  ++reload_count_;
  read_metrics();
}

void HostThemeResources::set_string(const std::string& section, const std::string& key,
                                    const std::string& text) {
  strings_[section][key] = text;
}

void HostThemeResources::remove_string(const std::string& section, const std::string& key) {
  auto s = strings_.find(section);
  if (s != strings_.end()) s->second.erase(key);
}

void HostThemeResources::set_metric(const std::string& section, const std::string& key,
                                    const Value& value) {
  if (value.is_nil())
    metrics_[section].erase(key);
  else
    metrics_[section][key] = value;
}

std::vector<std::string> HostThemeResources::selectable_themes() const {
  std::vector<std::string> out{kFolderName};
  out.insert(out.end(), other_themes_.begin(), other_themes_.end());
  // An unset source must be skipped, since calling an empty std::function throws.
  if (installed_)
    for (const InstalledTheme& t : installed_())
      if (!t.folder.empty() && std::find(out.begin(), out.end(), t.folder) == out.end())
        out.push_back(t.folder);
  return out;
}

std::string HostThemeResources::display_name_of(const std::string& folder) const {
  if (folder == kFolderName) return display_name();
  if (installed_)
    for (const InstalledTheme& t : installed_())
      if (t.folder == folder && !t.display.empty()) return t.display;
  return folder;
}

bool HostThemeResources::switch_theme(const std::string& name) {
  const std::vector<std::string> themes = selectable_themes();
  if (std::find(themes.begin(), themes.end(), name) == themes.end()) return false;
  // Choosing the running theme again succeeds without a count or a call to the listener.
  if (name == current_theme_) return true;
  current_theme_ = name;
  ++theme_switches_;
  log_.info("The engine switches to the theme " + name);
  // Called last, so the listener already sees the new current theme and the raised count.
  if (on_switch_) on_switch_(name);
  return true;
}

void HostThemeResources::add_theme(const std::string& name) {
  if (std::find(other_themes_.begin(), other_themes_.end(), name) == other_themes_.end())
    other_themes_.push_back(name);
}

}  // namespace qlv::host
