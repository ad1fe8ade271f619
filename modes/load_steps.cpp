#include "modes/load_steps.hpp"

#include "core/system.hpp"
#include "modes/choice_screens.hpp"
#include "modes/late_join.hpp"
#include "modes/play_modes.hpp"
#include "modes/tutorial.hpp"
#include "modes/workout.hpp"
#include "modes/workout_options.hpp"

namespace qlv {

void RegisterModesLoadSteps(System& sys) {
  sys.load_steps.add(Subsystem::Modes, LoadPhase::Definitions, "Tutorial",
                     Tutorial::DefineTutorial);
  sys.load_steps.add(Subsystem::Modes, LoadPhase::Definitions, "Workout", Workout::DefineWorkout);
  sys.load_steps.add(Subsystem::Modes, LoadPhase::Definitions, "PlayModes",
                     PlayModes::DefinePlayModes);
  sys.load_steps.add(Subsystem::Modes, LoadPhase::Definitions, "LateJoin",
                     LateJoin::DefineLateJoin);
  sys.load_steps.add(Subsystem::Modes, LoadPhase::Screens, "CourseFilter",
                     PlayModes::InstallCourseFilter, Repeat::Once);
  sys.load_steps.add(Subsystem::Modes, LoadPhase::Screens, "ChoiceScreens",
                     ModeScreens::InstallChoiceScreens, Repeat::Once);
  sys.load_steps.add(Subsystem::Modes, LoadPhase::Screens, "WorkoutOptions",
                     WorkoutOptions::InstallWorkoutOptions, Repeat::Once);
}

}  // namespace qlv
