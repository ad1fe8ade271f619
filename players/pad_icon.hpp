#pragma once
// The pad icon: a small 3 x 3 dance pad showing which panels the current game and style use,
// and whether a side is in play. Any screen may load it ("ScreenSelectStyle underlay/pad");
// the frame's origin is the centre of the bottom middle panel and the grid rises above it.
//
// Commands: "Set" {Player} picks the layout (a side not joined shows every panel off, except
// in double, where both pads are in play) and recolours the panels; "Reassess" {Layout}
// colours each panel on or off by its flag and shows a spider on each used panel under the
// spooky visual style.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/color.hpp"
#include "platform/types.hpp"
#include "scene/frame.hpp"

namespace qlv {
class System;
}

namespace qlv::PadIcon {

// Nine flags, row by row from the top left; true marks a used panel.
using Layout = std::array<bool, 9>;

// The game's layout ("dance" for a game without its own), solo's in dance's solo style; with
// a player given who is not joined, outside double, the inactive layout.
Layout LayoutFor(const std::string& game, const std::string& style,
                 std::optional<bool> player_joined);

struct Args {
  std::optional<Color> on;   // panels in use; opaque white
  std::optional<Color> off;  // panels not in use; dark grey in the dark look, else faint white
  int pad = 1;               // tells the two icons apart
  std::optional<std::string> style;  // the current style's name when not given
};

std::unique_ptr<scene::Frame> MakePadIcon(System& sys, const Args& args);

// Defines the graphic "ScreenSelectStyle underlay/pad" with the defaults (a load step).
void InstallPadIcon(System& sys);

}  // namespace qlv::PadIcon
