#pragma once
// The look's part of the load order.

namespace qlv {

class System;

// The least light show's definitions.
void RegisterLookLoadSteps(System& sys);

}  // namespace qlv
