#include "host/screens/stand_in_look.hpp"
#include "platform/value.hpp"

#include <algorithm>

namespace qlv::host {
namespace {

constexpr Color kNightBlue{0.035, 0.055, 0.15, 1};
constexpr Color kLight{0.9, 0.93, 1, 1};
constexpr Color kSoft{0.62, 0.72, 0.92, 1};
constexpr Color kAccent{0.35, 0.78, 1, 1};
constexpr Color kTrack{0.12, 0.16, 0.3, 1};
constexpr const char* kFont = "Common Normal";

// The text zoom for the screen: a portrait screen is as wide as a small landscape one.
double Scale(double w, double h) {
  // The shorter side decides: 854 x 480 gives 1, 720 x 1280 gives 1.5, and a shorter side of 300
  // gives 0.625, which is raised to 0.75.
  return std::clamp(std::min(w, h) / 480.0, 0.75, 2.0);
}

}  // namespace

scene::Quad StandInGround(double w, double h, bool see_through) {
  Color ground = kNightBlue;
  if (see_through) ground.a = 0.55;
  return scene::Quad::make().name("Ground").size(w, h).xy(w / 2, h / 2).diffuse(ground);
}

scene::Text StandInTitle(const std::string& name, double w, double h) {
  // The width limit is divided by the zoom because it counts unzoomed units: at 640 x 480 it is
  // 288, which zoom 2 turns into 576, nine tenths of the width.
  return scene::Text::make(kFont)
      .name("Title")
      .settext(name)
      .maxwidth(w * 0.9 / (2 * Scale(w, h)))
      .zoom(2 * Scale(w, h))
      .xy(w / 2, h * 0.36)
      .diffuse(kLight);
}

scene::Text StandInHint(const std::string& hint, double w, double h) {
  return scene::Text::make(kFont)
      .name("Hint")
      .settext(hint)
      .maxwidth(w * 0.9 / Scale(w, h))
      .zoom(Scale(w, h))
      .xy(w / 2, h * 0.36 + 56 * Scale(w, h))
      .diffuse(kAccent);
}

scene::Text StandInDetails(double w, double h) {
  return scene::Text::make(kFont)
      .name("Details")
      .maxwidth(w * 0.9 / (0.9 * Scale(w, h)))
      .zoom(0.9 * Scale(w, h))
      .valign(0)
      .xy(w / 2, h * 0.36 + 110 * Scale(w, h))
      .diffuse(kSoft);
}

scene::Quad StandInBarTrack(double w, double h) {
  return scene::Quad::make()
      .name("ProgressTrack")
      .size(w * 0.7, 12)
      .xy(w / 2, h * 0.86)
      .diffuse(kTrack);
}

scene::Quad StandInBarFill(double w, double h) {
  // Size and place must match the track's. Fully cropped, the bar starts empty.
  return scene::Quad::make()
      .name("Progress")
      .size(w * 0.7, 12)
      .xy(w / 2, h * 0.86)
      .diffuse(kAccent)
      .cropright(1);
}

std::string StandInCount(std::size_t n) {
  return GroupedDigits(std::to_string(n));
}

}  // namespace qlv::host
