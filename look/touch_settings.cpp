/*
 * Answers questions about touch input from what the touch service and engine report, and derives
 * the mapping list's measures from them; a missing service or answer counts as no.
 */
#include "look/touch_settings.hpp"

#include <cmath>

#include "core/notefield.hpp"
#include "core/system.hpp"

namespace qlv::Look {

bool GameTakesMouse(const System& sys) {
  const TouchControls* touch = sys.svc.touch;
  return touch && touch->offers("MouseActsAsTouch") && touch->MouseActsAsTouch();
}

namespace MapList {

bool TakesTaps(const System& sys) {
  return sys.svc.engine.can("MapControllersTouch").value_or(false);
}

bool Upright(const System& sys) {
  return IsPortraitScreen(sys) && TakesTaps(sys);
}

double Top(const System& sys) {
  return Upright(sys) ? 114 : 42;
}

double RowHeight(const System& sys) {
  return Upright(sys) ? 34 : 24;
}

// Rounds down so that no row is cut off: a portrait screen 854 high leaves 854 - 30 - 114 = 710,
// which holds 20 rows of 34.
int Lines(const System& sys) {
  if (!Upright(sys)) return 16;
  // 30: the bar along the foot of the screen.
  return static_cast<int>(std::floor((sys.svc.display.height() - 30 - Top(sys)) / RowHeight(sys)));
}

}  // namespace MapList
}  // namespace qlv::Look
