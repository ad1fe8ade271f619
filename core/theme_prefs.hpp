#pragma once
// The theme's own machine settings, declared with defaults and choices, stored in
// Save/ThemePrefs.ini in a section named after the theme's folder.

#include <optional>
#include <string>
#include <string_view>

#include "platform/theme_prefs.hpp"
#include "platform/value.hpp"

namespace qlv {

class System;

namespace TL_CustomPrefs {
// The declaration table, built anew on every call (the visual styles depend on the date).
ThemePrefDeclarations Get(const System& sys);
// Puts a default back in place of every stored value of the wrong type or outside its
// choices, and drops every stored key that is not declared. For a key set since the last save
// the value checked is that one, which stands over the file's.
void Validate(System& sys);
// Declares every key, validates, and has the file written back when something changed. Values
// set but not yet saved survive it (the service carries them over the file it reads again), so
// a reload of the scripts mid-game keeps them. False when the file should have been written and
// was not (the service logs why), or when there is no preference service.
bool Init(System& sys);
// Runs Init again each time the operator menu's main screen begins, after the pending
// changes are saved, so that the operator rows' choice texts follow a change of language.
void InstallOperatorMenuRefresh(System& sys);
}  // namespace TL_CustomPrefs

// Reading and writing a theme preference by name. Without a preference service every key
// reads as its declared default and writes are ignored.
Value GetThemePref(const System& sys, const std::string& key);
// False when the write is ignored: no preference service, or a name the file cannot hold.
bool SetThemePref(System& sys, const std::string& key, const Value& value);
bool SaveThemePrefs(System& sys);

// A configuration value written "ThemePref.<Key> == <word>": true while the preference, as
// text, is the word. Nothing for a text of any other form.
std::optional<Value> ThemePrefComparison(const System& sys, std::string_view expression);

// The declared default of a key; nil for a key that is not declared.
Value ThemePrefDefault(const std::string& key);

}  // namespace qlv
