#pragma once
// The dark glass behind the HUD's boxes (the tally, the song card, the stage badge), with a
// 2-unit line along one edge: the player's colour, or Cyan going to Magenta.

#include <optional>

#include "platform/color.hpp"
#include "scene/frame.hpp"

namespace qlv {

// "Backdrop", w x h of Night at `opacity`, across from the frame's middle and down from its top;
// its line's middle at `line_y`.
void AddHudBackdrop(scene::Frame& root, double w, double h, double opacity, double line_y,
                    std::optional<Color> line = std::nullopt);

}  // namespace qlv
