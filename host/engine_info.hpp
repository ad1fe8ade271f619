#pragma once
// The engine build facts the host reports; tests change them to play other builds.

#include <map>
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
  std::optional<bool> can(const std::string& capability) const override;
  // What the capability query answers for a name (false for names never set); `offered`
  // false plays a build without the query.
  void set_can(const std::string& capability, bool can) { capabilities_[capability] = can; }
  void offer_capability_query(bool offered) { query_offered_ = offered; }
  bool has_display_class(const std::string& name) const override {
    return display_classes_.count(name) > 0;
  }
  void offer_display_class(const std::string& name, bool offered) {
    if (offered)
      display_classes_[name] = true;
    else
      display_classes_.erase(name);
  }

 private:
  std::optional<std::string> family_ = "Quorlavine";
  std::optional<std::string> version_ = "1.3.0";
  std::map<std::string, bool> capabilities_;
  bool query_offered_ = true;
  std::map<std::string, bool> display_classes_;
};

}  // namespace qlv::host
