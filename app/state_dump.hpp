#pragma once
// What the program writes as state.json and what a scenario's `expect state` reads: the state
// table, and in the routine style the routine's own stage statistics as the engine keeps them
// (`RoutineStageStats`: the counts, the share of the dance points, the Score, the grade and
// whether it failed), which live outside the state table.

#include "platform/json.hpp"

namespace qlv {
class System;
}

namespace qlv::app {

Json StateJson(System& sys);

}  // namespace qlv::app
