#pragma once
// The look's part of the load order.

namespace qlv {

class System;

// The least light show's definitions, the least play links, the restyle of the base colours,
// the menus' shared stage behind the first screen and the shared transition layers.
void RegisterLookLoadSteps(System& sys);

}  // namespace qlv
