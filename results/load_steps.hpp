#pragma once

namespace qlv {

class System;

// The results' load steps: the results screens' layers, pieces, panes and behaviours.
void RegisterResultsLoadSteps(System& sys);

}  // namespace qlv
