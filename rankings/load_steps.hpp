#pragma once
// The rankings' part of the load order.

namespace qlv {

class System;

// The kept answers' file read in once a run; the answers and views live in the system's keeps,
// so a re-run of the scripts keeps them.
void RegisterRankingsLoadSteps(System& sys);

}  // namespace qlv
