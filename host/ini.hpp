#pragma once
// INI text: "[Section]" lines open a section, "Key=Value" lines fill it, "#" lines are comments.
//
// Reading: blank lines and lines whose first non-blank character is "#" are skipped; "\r\n" line
// ends are accepted. A key's name is trimmed of surrounding blanks; its value is everything after
// the first "=" as written. Keys before the first section are ignored (and reported). A line
// that is neither a section, a key nor a comment makes the whole text unreadable. A repeated
// section continues the earlier one; a repeated key keeps the last value.
//
// Typed values: a value that is wholly a finite number (no blanks) is a number, "true" and
// "false" are truth values, anything else (the empty value too) is text.
//
// Writing: sections in sorted order, keys sorted inside each, every value as plain text
// ("true", "false", numbers in their shortest form), and a blank line after each section.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/theme_prefs.hpp"
#include "platform/value.hpp"

namespace qlv::host {

// Sections and keys with their values as written, untyped.
using RawIniSection = std::map<std::string, std::string, std::less<>>;
using RawIniSections = std::map<std::string, RawIniSection, std::less<>>;

struct IniProblem {
  int line = 0;  // from 1
  std::string what;
};

// Nothing when the text is not INI; `problems` (when given) receives every problem found,
// the fatal one last.
std::optional<RawIniSections> ParseRawIni(std::string_view text,
                                          std::vector<IniProblem>* problems = nullptr);
std::optional<IniSections> ParseIni(std::string_view text,
                                    std::vector<IniProblem>* problems = nullptr);

// Whether a key of that name reads back as itself: not empty, no blanks at either end (the
// reader trims them), and no "=", "[", "#" or line break.
bool IsIniKeyName(std::string_view name);

// A value typed as the reader types it.
Value IniValue(std::string_view text);
// A value as the writer writes it; nothing for nil and tables, which have no INI form.
std::optional<std::string> IniText(const Value& value);

std::string WriteIni(const IniSections& sections);

}  // namespace qlv::host
