/*
 * Builds the table of colours and faction names, puts it into the state table, and draws a random
 * theme colour when the theme preference does not let players choose one.
 */
#include "core/event_style.hpp"

#include <memory>

#include "core/system.hpp"
#include "core/theme_prefs.hpp"
#include "core/typed_reads.hpp"

namespace qlv {

std::string Zudi10Table::GetFactionName(int index) const {
  // Indexes count from 1 in groups of three, so 4 to 6 give the first name. Anything below 1 is
  // unaffiliated, and anything above 12 gets the last name.
  if (index <= 3) return "Unaffiliated";
  if (index <= 6) return FactionNames[0];
  if (index <= 9) return FactionNames[1];
  return FactionNames[2];
}

void Zudi10Table::MaybeRandomizeColor(System& sys) const {
  if (ThemePrefBool(sys, "AllowScreenSelectColor")) return;
  int index = sys.svc.random.uniform(1, static_cast<int>(Colors.size()));
  sys.global().SetActiveColorIndex(index);
  SetThemePref(sys, "TessalineColor", index);
  // Sent last, so a listener finds the new index already stored.
  sys.svc.messages.broadcast("ColorSelected");
}

Zudi10Table MakeZudi10Table() {
  Zudi10Table t;
  t.Colors = {"#666000", "#3d6526", "#36855b",   // unaffiliated
              "#36a392", "#51c0c8", "#009bcf",   // first faction
              "#006ecb", "#5131a4", "#9c0082",   // second faction
              "#bf0052", "#c32020", "#954f00"};  // third faction
  t.TextColor = "#ffffff";
  t.FactionNames = {"Northwind", "Emberfall", "Tidewater"};
  return t;
}

void InstallZudi10(System& sys) {
  sys.tl().ZUDI10 = std::make_shared<Zudi10Table>(MakeZudi10Table());
}

}  // namespace qlv
