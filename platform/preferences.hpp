#pragma once
// Engine preferences by name. Some names may not exist on a given build.

#include <string>

#include "platform/value.hpp"

namespace qlv {

class EnginePreferences {
 public:
  virtual ~EnginePreferences() = default;
  virtual bool exists(const std::string& name) const = 0;
  // nil for a name the build does not have.
  virtual Value get(const std::string& name) const = 0;
  // false for a name the build does not have.
  virtual bool set(const std::string& name, const Value& value) = 0;
  virtual bool reset_to_default(const std::string& name) = 0;
  // Writes the engine's preferences file.
  virtual bool save() = 0;
};

}  // namespace qlv
