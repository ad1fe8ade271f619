#pragma once
// The event style "ZUDI10": its twelve colours in four faction groups, white text, faction
// names, and a random theme colour at every title-menu visit when players can't pick one.

#include <array>
#include <string>

namespace qlv {

class System;

struct Zudi10Table {
  std::array<std::string, 12> Colors;
  std::string TextColor = "#ffffff";
  std::array<std::string, 3> FactionNames;

  std::string GetLogo() const { return "logo_main (doubleres).png"; }
  std::string GetFactionName(int index) const;
  void MaybeRandomizeColor(System& sys) const;
};

// The table with its constants.
Zudi10Table MakeZudi10Table();
// Adds the table to the state table.
void InstallZudi10(System& sys);

}  // namespace qlv
