#pragma once
// The players' part of the load order.

namespace qlv {

class System;

// The option rows, the later subsystems' stock answers, the profile hooks and the profile screens.
void RegisterPlayersLoadSteps(System& sys);

}  // namespace qlv
