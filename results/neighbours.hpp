#pragma once
// What the results ask of later subsystems, as overridable functions defined here as their
// absence; the subsystem that owns each defines it over this.

#include "core/overridable.hpp"

namespace qlv::fn::Intro {
// Whether the gameplay stage has just taken its bow (it called out CLEARED or FAILED itself).
inline constexpr Overridable<bool()> JustBowed{"QLV.Intro.JustBowed"};
}  // namespace qlv::fn::Intro

namespace qlv {
class System;
// Defines the stock answers.
void DefineResultsNeighbours(System& sys);
}  // namespace qlv
