#pragma once
// The stage show's part of the load order.

namespace qlv {

class System;

// The stage's light show over the look's least one.
void RegisterStageLoadSteps(System& sys);

}  // namespace qlv
