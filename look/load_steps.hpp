#pragma once
// The look's part of the load order.

namespace qlv {

class System;

// The least light show's definitions, the restyle of the base colours and the menus' shared
// stage behind the first screen.
void RegisterLookLoadSteps(System& sys);

}  // namespace qlv
