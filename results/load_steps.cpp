/*
 * Puts the results' pieces into the system's load order: the stock answers of the overridable
 * functions in the Definitions phase, then the five screen installers in the Screens phase. It
 * runs none of them itself; it only adds them to sys.load_steps, under names.
 */
#include "results/load_steps.hpp"

#include "core/system.hpp"
#include "results/context.hpp"
#include "results/game_over.hpp"
#include "results/later_subsystems.hpp"
#include "results/name_entry.hpp"
#include "results/play_again.hpp"
#include "results/results_screen.hpp"
#include "results/set_summary.hpp"

namespace qlv {
namespace {

// Piece is a template argument, so it must be a function known at compile time that takes just the
// results context and returns nothing.
template <void (*Piece)(const ResultsContext&)>
constexpr auto Step = ContextStep<ResultsContext, Piece>;

}  // namespace

void RegisterResultsLoadSteps(System& sys) {
  sys.load_steps.add(Subsystem::Results, LoadPhase::Definitions, "ResultsLaterSubsystems",
                     Step<DefineResultsLaterSubsystems>);
  sys.load_steps.add(Subsystem::Results, LoadPhase::Screens, "ResultsScreen",
                     Step<Results::InstallResultsScreen>, Repeat::Once);
  sys.load_steps.add(Subsystem::Results, LoadPhase::Screens, "SetSummary",
                     Step<Results::InstallSetSummary>, Repeat::Once);
  sys.load_steps.add(Subsystem::Results, LoadPhase::Screens, "PlayAgain",
                     Step<Results::InstallPlayAgain>, Repeat::Once);
  sys.load_steps.add(Subsystem::Results, LoadPhase::Screens, "GameOver",
                     Step<Results::InstallGameOver>, Repeat::Once);
  sys.load_steps.add(Subsystem::Results, LoadPhase::Screens, "NameEntry",
                     Step<Results::InstallNameEntry>, Repeat::Once);
}

}  // namespace qlv
