#include "look/show/dances.hpp"

#include <array>

#include "core/typed_reads.hpp"

namespace qlv::Dances {
namespace {

// The dances the look's own pieces ask for; the stage brings the rest of the list.
constexpr std::array<DanceSheet, 1> kDances{{
    {"Shuffle", "Shuffle 8x4.png", 32, 4, "loud", 160, 1.0293, 1},
}};

}  // namespace

const DanceSheet* Get(std::string_view name) {
  for (const DanceSheet& d : kDances)
    if (d.name == name) return &d;
  return nullptr;
}

std::optional<std::string> Chosen(const System& sys) {
  const std::string choice = ThemePrefText(sys, "StageDance");
  if (choice == "Mix" || !Get(choice)) return std::nullopt;
  return choice;
}

}  // namespace qlv::Dances
