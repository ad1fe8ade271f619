#pragma once

namespace qlv {

class System;

// The gameplay screen's load steps: its seams for the stage show, its layers and behaviours.
void RegisterGameplayLoadSteps(System& sys);

}  // namespace qlv
