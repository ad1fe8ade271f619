/*
 * Holds build facts for callers to read and change; can() tells a build without the query (no
 * value) from a lacking capability (false).
 */
#include "host/engine_info.hpp"

namespace qlv::host {

std::optional<std::string> HostEngineInfo::family_name() const {
  return family_;
}

std::optional<std::string> HostEngineInfo::version_text() const {
  return version_;
}

void HostEngineInfo::set_family(std::optional<std::string> family) {
  family_ = std::move(family);
}

void HostEngineInfo::set_version(std::optional<std::string> version) {
  version_ = std::move(version);
}

}  // namespace qlv::host

namespace qlv::host {

std::optional<bool> HostEngineInfo::can(const std::string& capability) const {
  if (!query_offered_) return std::nullopt;
  auto it = capabilities_.find(capability);
  // A lookup by find, since operator[] would insert the name and is not const.
  return it != capabilities_.end() && it->second;
}

}  // namespace qlv::host
