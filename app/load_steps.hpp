#pragma once
// Every subsystem folder's load steps, registered with the system in one place.

namespace qlv {
class System;
}

namespace qlv::app {

// Registers the load steps of every folder the program is built with (the core's are the
// system's own). Call before the first load.
void RegisterLoadSteps(System& sys);

}  // namespace qlv::app
