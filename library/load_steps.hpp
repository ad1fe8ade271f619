#pragma once
// The library's part of the load order.

namespace qlv {

class System;

// The library model's functions, the title menu's hand-off and the downloads line.
void RegisterLibraryLoadSteps(System& sys);

}  // namespace qlv
