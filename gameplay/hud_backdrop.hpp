#pragma once
// The dark glass behind the HUD's boxes (the tally, the song card, the stage badge), with a
// 2-unit line along one edge: the player's colour, or Cyan going to Magenta.

#include <optional>
#include <string>

#include "platform/color.hpp"
#include "scene/frame.hpp"

namespace qlv {

class System;

// "Backdrop", w x h of Night at `opacity`, across from the frame's middle and down from its top;
// its line's middle at `line_y`.
void AddHudBackdrop(scene::Frame& root, double w, double h, double opacity, double line_y,
                    std::optional<Color> line = std::nullopt);

// A glass the screen's height (or most of it), w wide and centred across the frame, from `top`
// to `bottom` in the frame, its left and right edges of their colours. With a window (while the
// 3D stage stands behind the notes: the screen's middle in the frame and the share of the
// glass's darkness left there) it thins from each end to that share at the window, so the
// dancers show through: two quads meeting there. The first quad takes `name`.
struct GlassWindow {
  double y = 0;
  double share = 1;
};
// The lanes' glass thins more than the panes' that carry texts.
inline constexpr double kLaneWindowShare = 0.35;
inline constexpr double kPaneWindowShare = 0.6;
// The window at the screen's middle, in a frame standing at screen y `frame_y`, while the 3D
// stage stands behind the notes; none without it.
std::optional<GlassWindow> StageGlassWindow(const System& sys, double frame_y, double share);
void AddTallGlass(scene::Frame& root, const std::string& name, double w, double top, double bottom,
                  Color left, Color right, std::optional<GlassWindow> window);

}  // namespace qlv
