#pragma once
// The money-match model's part of the load order.

namespace qlv {

class System;

// The model's store and token file, its reads and polling, its options and actions.
void RegisterMoneyMatchLoadSteps(System& sys);

}  // namespace qlv
