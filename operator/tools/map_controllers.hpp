#pragma once
// The key-mapping screen's look (`ScreenMapControllers`): its decorations (the highlight of the
// row and column the cursor is on, placed every frame; the list drawn again over them; the
// header bar with both players' labels and the devices' backdrop; the foot bar that explains
// taps, with its Clear button) and the graphic elements the engine's screen loads by name (the
// action and exit lines and three notices).

#include <optional>
#include <string>
#include "core/screen_names.hpp"
#include "operator/context.hpp"

namespace qlv::MapControllers {

inline constexpr const char* kScreen = kScreenMapControllers;
inline constexpr double kHeaderHeight = 50;
inline constexpr double kFootHeight = 30;
inline constexpr double kClearWidth = 96;

// Where the focused row's highlights stand down the screen: the line's y plus the list's; none
// when that lies more than half a row above the first row under the header line (the list's
// top plus a row) or more than half a row below the screen's bottom edge.
std::optional<double> HighlightY(double line_y, double list_y, double list_top, double row,
                                 double screen_h);

// What the foot bar shows.
struct FootBar {
  bool shown = false;
  std::string hint;  // the hint's text
  bool clear = false;
  bool gold = false;  // the top line: Gold while a slot waits, else Cyan
  friend bool operator==(const FootBar&, const FootBar&) = default;
};
struct FootBarTexts {
  std::string waiting, waiting_tap, tap_again;
};
FootBar ShowFootBar(bool waiting, bool on_slot, bool taps_work, const FootBarTexts& texts);

// Whether a tap at (x, y) lands on the Clear button's stretch of the foot bar.
bool OnClearButton(double x, double y, double w, double h);

void InstallMapControllers(const OperatorContext& cx);

}  // namespace qlv::MapControllers
