#include "results/neighbours.hpp"

#include "core/system.hpp"

namespace qlv {

void DefineResultsNeighbours(System& sys) {
  // Without a stage show there is no bow: the results call the play out themselves.
  sys.functions.define_default(fn::Intro::JustBowed, [] { return false; });
}

}  // namespace qlv
