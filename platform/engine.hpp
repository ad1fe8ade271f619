#pragma once
// Facts about the engine build the system runs on.

#include <optional>
#include <string>

namespace qlv {

class EngineInfo {
 public:
  virtual ~EngineInfo() = default;
  // Nothing when the build offers no such function.
  virtual std::optional<std::string> family_name() const = 0;
  virtual std::optional<std::string> version_text() const = 0;
  // The product's capability query: nothing when the build has none, else whether the engine
  // can do the named thing ("MapControllersTouch", ...).
  virtual std::optional<bool> can(const std::string& /*capability*/) const { return std::nullopt; }
  // Whether the engine offers a display class of that name beyond the stock ones
  // ("NoteFieldPreview", ...).
  virtual bool has_display_class(const std::string& /*name*/) const { return false; }
};

}  // namespace qlv
