#pragma once
// The fallback layer's theme preference service and its file, Save/ThemePrefs.ini.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/value.hpp"

namespace qlv {

struct ThemePrefDeclaration {
  Value Default;
  std::vector<std::string> Choices;  // shown in the operator menu, in order
  std::vector<Value> Values;         // stored value of each choice; empty: the choice itself
};

// Declaration order matters for the operator rows.
using ThemePrefDeclarations = std::vector<std::pair<std::string, ThemePrefDeclaration>>;

// INI sections by name, keys by name, values typed as numbers, truth values or text.
using IniSection = std::map<std::string, Value, std::less<>>;
using IniSections = std::map<std::string, IniSection, std::less<>>;

class ThemePrefService {
 public:
  virtual ~ThemePrefService() = default;
  // Reads the whole file, puts the values set since the last write back over it (so that a
  // reload of the scripts keeps them), makes this theme's section if missing, gives every
  // declared key the section lacks its default, and makes one operator row per key with
  // choices.
  // A key whose name the file could not hold (empty or blank, surrounded by blanks, or holding
  // "=", "[", "#" or a line break) is refused with an error in the log, and declare answers
  // false; the other keys are declared.
  virtual bool declare(const ThemePrefDeclarations& decls) = 0;
  // This theme's value, else the fallback section's, else any section's; nil (and a warning)
  // when no section has it.
  virtual Value get(const std::string& key) const = 0;
  // nil removes the key. False (and an error in the log) for a name the file could not hold.
  virtual bool set(const std::string& key, const Value& value) = 0;
  // Writes the file when anything was set since the last write.
  virtual bool save() = 0;
  // The file read afresh: empty when missing, nothing when it cannot be read. Stray lines are
  // skipped; the rest is read.
  virtual std::optional<IniSections> read_file() const = 0;

  // Operator rows, one per declared key with choices, in declaration order: the keys, the
  // choices a row shows (empty for a key without a row), the choice it opens on (the one whose
  // stored value equals the current value, else the default's, else the first), and a choice
  // made: the key set to that choice's stored value, and "ThemePrefChanged" {Name = key}
  // broadcast.
  virtual std::vector<std::string> row_keys() const = 0;
  virtual std::vector<std::string> row_choices(const std::string& key) const = 0;
  virtual int row_selection(const std::string& key) const = 0;
  virtual void choose(const std::string& key, int index) = 0;
};

}  // namespace qlv
