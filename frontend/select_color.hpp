#pragma once
// The theme colour screen: a wheel of hearts in the decorative colours (the event style's own
// under "ZUDI10") turning past the middle of the screen. MenuLeft and MenuRight move one colour
// and every move is stored, saved and announced ("ColorSelected") at once; Start goes on, Back
// goes back, keeping the colour last moved to. The menu timer running out goes on as Start does.

#include <memory>
#include <string>
#include <vector>

namespace qlv {
class System;
namespace scene {
class Frame;
}
}  // namespace qlv

namespace qlv::SelectColor {

// The screen's leaving: the heart in slot 11 waits 0.04 s x 11, then fades over 0.2 s.
inline constexpr double kLeavingSeconds = 0.64;

// Where a heart sits in a slot, relative to the wheel's anchor at the screen's centre.
struct HeartPlace {
  double x = 0, y = 0, z = 0, zoom = 1, rotation = 0, alpha = 1;
};

// Whether the wheel takes its wide form (11 hearts, drooping fan): a landscape screen wider
// than 16:10 less 0.044.
bool WideWheel(const System& sys);
HeartPlace PlaceOf(int slot, int count, bool wide, double screen_width);

// The colours the wheel turns through under a visual style.
std::vector<std::string> WheelColors(const System& sys, const std::string& style);

// The word a heart shows under "Gay", for its colour's position and the active colour index.
std::string WordFor(int color_index, int active_index);

// The underlay: the wheel, the event style's texts and the two sounds.
std::unique_ptr<scene::Frame> Underlay(System& sys);

// Hangs the underlay, the input and the leaving layer on "ScreenSelectColor". A load step of
// the front end's, run once.
void InstallSelectColor(System& sys);

}  // namespace qlv::SelectColor
