#pragma once
// A screen's big title beside the product's logo, and the line of hints along the bottom.

#include <functional>
#include <optional>
#include <string>

#include "look/look.hpp"
#include "scene/frame.hpp"

namespace qlv::Look {

// Runs `fn` as the object's screen ends, forward or back (its "Off" and its "Cancel").
void OnScreenEnd(scene::Actor& actor, const std::function<void(scene::Actor&)>& fn);

// The name of the screen whose big title came up last, or nothing; read by whatever comes down
// over the top of a screen to tell whether it has a title there. Kept across reloads.
std::optional<std::string>& HeaderScreen(const System& sys);

struct HeaderParams {
  std::string title{};
  Color color = Colors.Cyan;  // the title's glow
  std::optional<double> y{};  // the title's line: 34 in landscape, 64 on a portrait screen
};

// Where a header's logo and title stand.
struct HeaderPlace {
  Point logo{};
  double logo_width = 0;
  Point title{};
  double title_zoom = 1;
  std::optional<double> title_limit{};  // both layers' own width limit, when squeezed between
};

// Places the header for a title `title_width` wide on screen (at most its maximum, 0.5 x W in
// landscape) on a screen `w` wide: the logo at the left and the title centred, the logo smaller
// and the title zoomed 0.9 when a centred title would run into it, or the title centred between
// the logo and the right margin. On a portrait screen the logo stands over the title.
HeaderPlace PlaceHeader(double w, bool portrait, double y, double title_width);

// The frame "QLVHeader" with the "Logo" and the "Title" (glowing text in "QLV Display 32"). It
// comes down into place as its screen starts (and records the screen in HeaderScreen), fades as
// the screen ends, and fades away while a notice stands over it ("QLVNoticeOverHeader" {On}).
scene::Frame Header(const System& sys, const HeaderParams& p);

struct HintsParams {
  std::string text{};                  // the line for buttons
  std::optional<std::string> touch{};  // the line for touch
  std::optional<double> y{};           // H - 18 in landscape, H - 24 on a portrait screen
};

// Glowing text along the bottom telling how to use the screen: the touch line where people
// mostly tap and one is given (even when empty), else the button line. Fades as the screen ends.
scene::Frame Hints(const System& sys, const HintsParams& p);

}  // namespace qlv::Look
