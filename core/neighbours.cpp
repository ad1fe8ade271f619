// Placeholder until the play-mode services land.
#include "core/neighbours.hpp"

#include "core/system.hpp"

namespace qlv {
void InstallPlayModeServices(System&) {}
std::optional<OptionRowDefinition> CustomOptionRow(System&, const std::string&) {
  return {};
}
std::optional<std::string> GetPlayerAvatarPath(const System&, PlayerNumber) {
  return {};
}
}  // namespace qlv
