#pragma once
// The per-profile settings file "<theme display name> UserPrefs.ini" in the profile's folder:
// the player's options and engine options string between games. The engine calls the load
// hook after loading a profile and the save hook when saving one; `LoadGuest` gives a side
// without a profile the same fresh start.
//
// Players may edit the file by hand, so every setting read is checked: its key must be a
// permitted one, its value of the key's kind, a text one of the values of the option row of the
// same name, and a number within what its row can hold (else the default stays, with a log
// line). Writing replaces the whole file atomically; a setting holding a line break or "=" is
// never written (it would make another line or another key), and a file that exists but could
// not be read is never overwritten.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/profiles.hpp"
#include "platform/types.hpp"
#include "platform/value.hpp"

namespace qlv {

class System;

enum class SettingKind { Text, Number, Bool };
// The keys the file may hold, each with its one kind; nothing for any other key.
std::optional<SettingKind> PermittedSetting(std::string_view key);
const std::vector<std::pair<std::string_view, SettingKind>>& PermittedSettings();
bool HasKind(const Value& value, SettingKind kind);

// The settings of one section, in file order. Comments ("#" after blanks and tabs), other
// sections and lines without a key are left out; the key is everything before the last "=",
// the value everything after it, neither trimmed; numbers, "true" and "false" are typed.
std::vector<std::pair<std::string, Value>> ReadSettingsSection(std::string_view text,
                                                               std::string_view section);
// The same, nothing when the text has no section of that name (a section without settings is
// an empty list).
std::optional<std::vector<std::pair<std::string, Value>>> FindSettingsSection(
    std::string_view text, std::string_view section);

struct WrittenSettings {
  std::string text;
  std::vector<std::string> refused;  // keys left out because a key or value could not stand
};
// The section line, one "key=value" line per setting in byte order of the keys, an empty line.
WrittenSettings WriteSettingsSection(std::string_view section,
                                     const std::map<std::string, Value>& settings);

// The file's path for a profile folder.
std::string SettingsPath(const System& sys, const std::string& dir);
// The settings file's name in a profile's folder.
std::string SettingsFileName(const System& sys);

bool LoadProfileCustom(System& sys, const ProfileInfo& profile, const std::string& dir);
// false when the file could not be written (then nothing is sent on from it).
bool SaveProfileCustom(System& sys, const ProfileInfo& profile, const std::string& dir);
void LoadGuest(System& sys, PlayerNumber pn);

// Hangs the hooks on the engine's profiles.
void InstallProfileHooks(System& sys);

}  // namespace qlv
