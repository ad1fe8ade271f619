#pragma once
// The title menu: above the shared menu stage the logo and the heading at the top, the fan of
// mode cards in the middle, the hint line at the bottom and the online indicator at the top
// right. The logo arrives from PRESS START and settles back there when the player goes back.
// While the menu shows it reopens itself when the machine's arcade mode changes, and a moment
// after it opens it may put the question about other dance games' songs over itself.

#include <memory>
#include <string>

namespace qlv {
class System;
namespace scene {
class Frame;
}
}  // namespace qlv

namespace qlv::TitleMenu {

// The measures of a title menu laid out as a list under an info line and a logo, relative to
// the screen's centre.
struct ListLayout {
  double text_zoom = 1, spacing = 0, menu_y = 0, info_y = 0, logo_y = 0, logo_height = 0;
  friend bool operator==(const ListLayout&, const ListLayout&) = default;
};
// Worked out from the comma-separated choice names and the screen's size and shape.
ListLayout ListLayoutFor(const std::string& choices, double w, double h, bool portrait);
// The same for "ScreenTitleMenu"'s configured choices and the screen now; remembered, and
// given again while the choices and the size are the same.
ListLayout TitleLayout(const System& sys);
// How many times TitleLayout has worked its measures out.
int TitleLayoutComputations(const System& sys);

// The menu's choice names: the configured "ChoiceNames" through `TitleChoices` of QLV.
std::string Choices(const System& sys);

// Hangs the underlay and the out and cancel layers on "ScreenTitleMenu" and gives its choice
// screen the fan of cards: a card per choice through `TitleChoices`, placed by the fan, PLAY and
// EDIT leading to the song-adding screen while the device has no songs, and the hooks that let
// the song-adding, library and money-match screens come back here. A load step of the front
// end's, run once.
void InstallTitleMenu(System& sys);

}  // namespace qlv::TitleMenu
