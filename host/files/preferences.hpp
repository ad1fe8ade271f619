#pragma once
// The engine preferences of the host: a fixed table of known names with their defaults.
// Saving writes "/Save/Preferences.ini" (section [Options]) through the file system.

#include <cstddef>
#include <map>
#include <string>

#include "host/files/file_system.hpp"
#include "platform/preferences.hpp"

namespace qlv::host {

class HostLog;

class HostPreferences : public EnginePreferences {
 public:
  static constexpr const char* kFile = "/Save/Preferences.ini";
  // The most the file may hold: every preference many times over.
  static constexpr std::size_t kFileLimit = std::size_t{1} << 20;

  HostPreferences(HostFileSystem& files, HostLog& log);

  bool exists(const std::string& name) const override;
  Value get(const std::string& name) const override;
  // The value keeps the type of the preference's default: a number preference takes numbers
  // (and texts that read as numbers), a truth value takes truth values, a text takes anything
  // as its plain text. A value that does not fit is refused.
  bool set(const std::string& name, const Value& value) override;
  bool reset_to_default(const std::string& name) override;
  bool save() override;

  // Reads the saved file over the defaults; a missing file is fine. One that cannot be read (not
  // a regular file, larger than kFileLimit) is reported and left as it is: saving is refused.
  void load();
  // Whether the file could not be read, so that saving is refused.
  bool file_unreadable() const { return unreadable_; }
  Value default_value(const std::string& name) const;
  // Plays a build without this preference.
  void remove_preference(const std::string& name);
  int save_count() const { return save_count_; }

 private:
  struct Pref {
    Value default_value;
    Value value;
  };
  std::map<std::string, Pref, std::less<>> prefs_;
  HostFileSystem& files_;
  HostLog& log_;
  int save_count_ = 0;
  bool unreadable_ = false;
};

}  // namespace qlv::host
