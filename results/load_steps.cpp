#include "results/load_steps.hpp"

#include "core/system.hpp"
#include "results/neighbours.hpp"
#include "results/results_screen.hpp"

namespace qlv {

void RegisterResultsLoadSteps(System& sys) {
  sys.load_steps.add(Subsystem::Results, LoadPhase::Definitions, "ResultsNeighbours",
                     DefineResultsNeighbours);
  sys.load_steps.add(Subsystem::Results, LoadPhase::Screens, "ResultsScreen",
                     Results::InstallResultsScreen, Repeat::Once);
}

}  // namespace qlv
