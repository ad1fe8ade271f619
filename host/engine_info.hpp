#pragma once
// The engine build facts the host reports; tests change them to play other builds.

#include <optional>
#include <string>

#include "platform/engine.hpp"

namespace qlv::host {

class HostEngineInfo : public EngineInfo {
 public:
  std::optional<std::string> family_name() const override;
  std::optional<std::string> version_text() const override;
  // Nothing plays a build without the function.
  void set_family(std::optional<std::string> family);
  void set_version(std::optional<std::string> version);

 private:
  std::optional<std::string> family_ = "Quorlavine";
  std::optional<std::string> version_ = "1.3.0";
};

}  // namespace qlv::host
