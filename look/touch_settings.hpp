#pragma once
// The product's touch settings: whether the engine takes the mouse as a finger, and the
// controller-mapping screen's list measures, which change where that screen takes taps.

namespace qlv {
class System;
}

namespace qlv::Look {

// The touch service exists, offers `MouseActsAsTouch` and says so: clicks, drags and wheel
// turns reach whatever lies under the pointer as taps, drags and scrolls, so the parts that
// read the mouse themselves leave it to the engine.
bool GameTakesMouse(const System& sys);

// The controller-mapping screen's list.
namespace MapList {
// The engine's mapping screen takes taps and the mouse ("MapControllersTouch").
bool TakesTaps(const System& sys);
// A portrait screen whose mapping screen takes taps.
bool Upright(const System& sys);
// Where the list starts: under the corner's Back button when upright.
double Top(const System& sys);
double RowHeight(const System& sys);
// How many rows fit: 16, or upright as many as fit above the bar along the screen's foot.
int Lines(const System& sys);
}  // namespace MapList

}  // namespace qlv::Look
