#include "results/load_steps.hpp"

#include "core/system.hpp"
#include "results/game_over.hpp"
#include "results/later_subsystems.hpp"
#include "results/name_entry.hpp"
#include "results/play_again.hpp"
#include "results/results_screen.hpp"
#include "results/set_summary.hpp"

namespace qlv {

void RegisterResultsLoadSteps(System& sys) {
  sys.load_steps.add(Subsystem::Results, LoadPhase::Definitions, "ResultsLaterSubsystems",
                     DefineResultsLaterSubsystems);
  sys.load_steps.add(Subsystem::Results, LoadPhase::Screens, "ResultsScreen",
                     Results::InstallResultsScreen, Repeat::Once);
  sys.load_steps.add(Subsystem::Results, LoadPhase::Screens, "SetSummary",
                     Results::InstallSetSummary, Repeat::Once);
  sys.load_steps.add(Subsystem::Results, LoadPhase::Screens, "PlayAgain", Results::InstallPlayAgain,
                     Repeat::Once);
  sys.load_steps.add(Subsystem::Results, LoadPhase::Screens, "GameOver", Results::InstallGameOver,
                     Repeat::Once);
  sys.load_steps.add(Subsystem::Results, LoadPhase::Screens, "NameEntry", Results::InstallNameEntry,
                     Repeat::Once);
}

}  // namespace qlv
