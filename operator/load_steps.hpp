#pragma once
// The operator's side's part of the load order.

namespace qlv {

class System;

// The operator pages' own rows, the operator menu's layers, the prompts and the device pages.
void RegisterOperatorLoadSteps(System& sys);

}  // namespace qlv
