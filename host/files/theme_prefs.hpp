#pragma once
// The fallback layer's theme preferences, kept in "/Save/ThemePrefs.ini": one section per theme
// folder plus "_fallback". Every value is written back exactly as it was read (other themes'
// values are never retyped) until something sets it; stray lines of a hand-edited file are
// reported with their numbers and written back as they were, and the rest of the file is used.
//
// A file that exists but cannot be read is reported and left alone: the service then works in
// memory only and refuses to write over that file. Writing is atomic, and happens only
// when something was set since the last write (declaring defaults does not count).
//
// Values set since the last write are carried over when the file is read again: declaring
// (which a reload of the scripts does) reads the file and then puts them back over it, so a
// value set but not yet saved survives a reload, even one whose save fails.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/files/ini.hpp"
#include "platform/theme.hpp"
#include "platform/theme_prefs.hpp"

namespace qlv::host {

class HostFileSystem;
class HostLog;
class HostMessageBus;

class HostThemePrefService : public ThemePrefService {
 public:
  static constexpr const char* kFile = "/Save/ThemePrefs.ini";
  static constexpr const char* kFallbackSection = "_fallback";
  // The most the file may hold: every theme's preferences many times over.
  static constexpr std::size_t kFileLimit = std::size_t{1} << 20;

  HostThemePrefService(HostFileSystem& files, HostLog& log, HostMessageBus& messages,
                       const ThemeResources& theme);

  bool declare(const ThemePrefDeclarations& decls) override;
  Value get(const std::string& key) const override;
  bool set(const std::string& key, const Value& value) override;
  bool save() override;
  std::optional<IniSections> read_file() const override;

  std::vector<std::string> row_keys() const override;
  std::vector<std::string> row_choices(const std::string& key) const override;
  int row_selection(const std::string& key) const override;
  // Sets the key to the choice's stored value and broadcasts "ThemePrefChanged" {Name = key}.
  void choose(const std::string& key, int index) override;

  int write_count() const { return write_count_; }
  // Whether the file on disk could not be read, so that saving is refused.
  bool file_unreadable() const { return unreadable_; }
  bool dirty() const { return dirty_; }

 private:
  struct Row {
    std::string key;
    std::vector<std::string> choices;
    std::vector<Value> values;
    Value default_value;
  };
  void read_from_disk() const;
  void ensure_loaded() const {
    if (!loaded_) read_from_disk();
  }
  struct Entry {
    Value value;                      // what get() gives
    std::optional<std::string> text;  // what the file holds; nothing for a value without INI form
  };
  using Section = std::map<std::string, Entry, std::less<>>;

  // The section get() reads the key from; null when none has it.
  const Section* section_with(const std::string& key) const;
  std::string own_section() const;
  // The file as the service would write it now.
  IniDocument document() const;
  const Row* row(const std::string& key) const;
  // Whether the file can hold the name; logs an error when it cannot.
  bool usable_name(const std::string& key) const;
  // Sets or (nil) removes the key where get() reads it; false when there was nothing to remove.
  bool apply(const std::string& key, const Value& value);

  HostFileSystem& files_;
  HostLog& log_;
  HostMessageBus& messages_;
  const ThemeResources& theme_;
  mutable std::map<std::string, Section, std::less<>> sections_;
  // Lines of the file that are neither sections, keys nor comments, kept as they were.
  mutable std::vector<std::string> leading_lines_;
  mutable std::map<std::string, std::vector<std::string>, std::less<>> stray_lines_;
  mutable bool loaded_ = false;
  mutable bool unreadable_ = false;
  bool dirty_ = false;
  // What was set since the last write, nil for a removal.
  std::map<std::string, Value, std::less<>> pending_;
  std::vector<Row> rows_;
  int write_count_ = 0;
};

}  // namespace qlv::host
