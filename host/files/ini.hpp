#pragma once
// INI text: "[Section]" lines open a section, "Key=Value" lines fill it, "#" lines are comments.
//
// Reading: blank lines and lines whose first non-blank character is "#" are skipped; "\r\n" line
// ends are accepted. A key's name and its value (everything after the first "=") are trimmed of
// surrounding blanks. A repeated section continues the earlier one; a repeated key keeps the
// last value. A line the reader cannot place (neither a section, a key nor a comment; a key
// before the first section; a section line without its "]", and the keys under it up to the
// next section) is a stray line: it is reported with its number and kept as written, so that
// the rest of the text is used and writing the text again loses nothing.
//
// Typed values: a value that is wholly a finite number (no blanks) is a number, "true" and
// "false" are truth values, anything else (the empty value too) is text.
//
// Writing: the stray lines from before the first section, then the sections in sorted order,
// each with its keys sorted, then its stray lines in the order they were read, and a blank line
// after each section.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.hpp"
#include "platform/theme_prefs.hpp"
#include "platform/value.hpp"

namespace qlv::host {

// Sections and keys with their values as written (trimmed), untyped.
using RawIniSection = std::map<std::string, std::string, std::less<>>;
using RawIniSections = std::map<std::string, RawIniSection, std::less<>>;

struct IniProblem {
  int line = 0;  // from 1
  std::string what;
};

// An INI text as read: its sections, and its stray lines, those before the first section and
// the others by the section they stand in.
struct IniDocument {
  std::vector<std::string> leading_lines;
  RawIniSections sections;
  std::map<std::string, std::vector<std::string>, std::less<>> stray_lines;
};

// `problems` (when given) receives one entry per stray line.
IniDocument ReadIniDocument(std::string_view text, std::vector<IniProblem>* problems = nullptr);
RawIniSections ParseRawIni(std::string_view text, std::vector<IniProblem>* problems = nullptr);
IniSections ParseIni(std::string_view text, std::vector<IniProblem>* problems = nullptr);
// The values typed as the reader types them.
IniSections TypedIni(const RawIniSections& sections);
// One warning per problem: "<path> line <n>: <what>".
void WarnIniProblems(Log& log, std::string_view path, const std::vector<IniProblem>& problems);

// Whether a key of that name reads back as itself: not empty, no blanks at either end (the
// reader trims them), and no "=", "[", "#" or line break.
bool IsIniKeyName(std::string_view name);

// A value typed as the reader types it.
Value IniValue(std::string_view text);
// A value as the writer writes it; nothing for nil and tables, which have no INI form.
std::optional<std::string> IniText(const Value& value);

std::string WriteIni(const IniSections& sections);
// Values exactly as they stand in the document, stray lines kept.
std::string WriteIni(const IniDocument& document);

// The text with one key of a section set to `value` and every other byte as it was: the line
// the reader takes the key's value from is rewritten (its line end kept), or, without one, a
// line is added after the section's last key (after its heading when it has none, the last
// heading of the section when it is repeated), or the section is added at the end. The key's
// name and the value are written as given: the caller checks that they read back.
std::string SetIniEntry(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value);

}  // namespace qlv::host
