// Placeholder until the event style lands.
#include "core/event_style.hpp"

#include "core/system.hpp"

namespace qlv {
std::string Zudi10Table::GetFactionName(int) const {
  return {};
}
void Zudi10Table::MaybeRandomizeColor(System&) const {}
void InstallZudi10(System&) {}
}  // namespace qlv
