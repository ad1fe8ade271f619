#pragma once
// The front end's part of the load order.

namespace qlv {

class System;

// The first screen's start-up checks and the title screens' reset of the state table.
void RegisterFrontendLoadSteps(System& sys);

}  // namespace qlv
