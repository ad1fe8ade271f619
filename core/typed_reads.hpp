#pragma once
// Typed reads of the three kinds of settings the system looks up by name: engine preferences,
// theme preferences and screen configuration values, by the rule of platform/typed_value.hpp.
// A read gives the setting's value when it is of the asked kind, else the fallback (for a theme
// preference, its declared default). A value that is there but of another kind is reported
// once per setting and system (a warning in the log); an absent one is not, since builds and
// configurations may leave settings out.
//
// Kinds: a truth value is true or false, or a number (0 is false); a number is a number; a
// text is a text.
//
// Metric* read a section's own value; ScreenConfigOf(sys) reads screens' values as they inherit
// them through their "Fallback" chains (platform/screen_config.hpp), reported by the same rule.

#include <string>

#include "platform/screen_config.hpp"

namespace qlv {

class System;

bool EnginePrefBool(const System& sys, const std::string& name, bool fallback = false);
double EnginePrefNumber(const System& sys, const std::string& name, double fallback);
std::string EnginePrefText(const System& sys, const std::string& name,
                           const std::string& fallback = {});

bool ThemePrefBool(const System& sys, const std::string& key);
double ThemePrefNumber(const System& sys, const std::string& key);
std::string ThemePrefText(const System& sys, const std::string& key);

bool MetricBool(const System& sys, const std::string& section, const std::string& key,
                bool fallback = false);
double MetricNumber(const System& sys, const std::string& section, const std::string& key,
                    double fallback);
std::string MetricText(const System& sys, const std::string& section, const std::string& key,
                       const std::string& fallback = {});

// The screen configuration through the screens' Fallback chains, warning as the reads above do.
ScreenConfig ScreenConfigOf(const System& sys);

}  // namespace qlv
