#pragma once
// What the program writes as state.json and what a scenario's `expect state` reads: the state
// table, and in the routine style the routine's own stage statistics as the engine keeps them
// (`RoutineStageStats`: the counts, the share of the dance points, the Score, the grade and
// whether it failed), which live outside the state table; and, while the players here have any,
// their money matches as the model lists them (`MoneyMatches`: each match once, ranked, with its
// state, mode, what it needs of whom, how it ended and whether its token is held here, never
// the token itself nor an approval address).

#include "platform/json.hpp"

namespace qlv {
class System;
}

namespace qlv::app {

Json StateJson(System& sys);

}  // namespace qlv::app
