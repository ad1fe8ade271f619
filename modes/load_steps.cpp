/*
 * Registers the modes' load steps: four in the Definitions phase and three in the Screens phase,
 * the latter marked Repeat::Once. Each wraps a function that takes just a ModesContext.
 */
#include "modes/load_steps.hpp"

#include "core/system.hpp"
#include "modes/choice_screens.hpp"
#include "modes/context.hpp"
#include "modes/late_join.hpp"
#include "modes/play_modes.hpp"
#include "modes/tutorial.hpp"
#include "modes/workout.hpp"
#include "modes/workout_options.hpp"

namespace qlv {
namespace {

// The function is a template argument, so one with another signature does not compile as a step.
template <void (*Piece)(const ModesContext&)>
constexpr auto Step = ContextStep<ModesContext, Piece>;

}  // namespace

void RegisterModesLoadSteps(System& sys) {
  sys.load_steps.add(Subsystem::Modes, LoadPhase::Definitions, "Tutorial",
                     Step<Tutorial::DefineTutorial>);
  sys.load_steps.add(Subsystem::Modes, LoadPhase::Definitions, "Workout",
                     Step<Workout::DefineWorkout>);
  sys.load_steps.add(Subsystem::Modes, LoadPhase::Definitions, "PlayModes",
                     Step<PlayModes::DefinePlayModes>);
  sys.load_steps.add(Subsystem::Modes, LoadPhase::Definitions, "LateJoin",
                     Step<LateJoin::DefineLateJoin>);
  sys.load_steps.add(Subsystem::Modes, LoadPhase::Screens, "CourseFilter",
                     Step<PlayModes::InstallCourseFilter>, Repeat::Once);
  // InstallChoiceScreens adds scrollers, layers and behaviours to the screens; running it once
  // keeps a repeated load from adding them again.
  sys.load_steps.add(Subsystem::Modes, LoadPhase::Screens, "ChoiceScreens",
                     Step<ModeScreens::InstallChoiceScreens>, Repeat::Once);
  sys.load_steps.add(Subsystem::Modes, LoadPhase::Screens, "WorkoutOptions",
                     Step<WorkoutOptions::InstallWorkoutOptions>, Repeat::Once);
}

}  // namespace qlv
