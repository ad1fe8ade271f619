#pragma once
// The play modes' part of the load order.

namespace qlv {

class System;

// The Tutorial, the Workout and the play-mode rules over the core's least ones, and the
// play-mode choice screens.
void RegisterModesLoadSteps(System& sys);

}  // namespace qlv
