#pragma once
// The background-fit page (`ScreenSetBGFit`'s overlay): one choice for each of the engine's
// background-fit modes across the screen, each showing a 4:3 and a 16:9 background fitted by
// that mode into a miniature screen; moving the focus sets the engine preference
// "BackgroundFitMode" at once and Start or Back goes on.

#include <memory>

#include "core/screen_names.hpp"
#include "operator/context.hpp"
#include "platform/background_fit.hpp"

namespace qlv {}
namespace qlv::scene {
class Frame;
class Text;
}  // namespace qlv::scene

namespace qlv::BackgroundFit {

inline constexpr const char* kScreen = kScreenSetBGFit;
inline constexpr const char* kPref = "BackgroundFitMode";

// Where the choices and their pieces stand on a screen of w x h.
struct Geometry {
  double mini_w = 0, mini_h = 0;                            // a miniature screen
  double choice_y = 0;                                      // every choice's centre
  double name_y = 0, four_three_y = 0, sixteen_nine_y = 0;  // within a choice
  double label_below = 0;                                   // a label below its example's centre
  double choice_x(int i_from_1) const { return (i_from_1 - 0.5) * w / n; }
  double w = 0;
  int n = 0;
};
Geometry GeometryFor(double w, double h, int modes);

// The mode the preference holds; CoverPreserve when it holds none.
BackgroundFitMode CurrentMode(const OperatorContext& cx);

// An example's label: "<Native> <w>:<h> <BG>" in the normal font, zoom 0.5, with a shadow.
std::unique_ptr<scene::Text> ExampleText(const OperatorContext& cx, int w, int h);

void InstallBackgroundFit(const OperatorContext& cx);

}  // namespace qlv::BackgroundFit
