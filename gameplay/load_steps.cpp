#include "gameplay/load_steps.hpp"

#include "core/system.hpp"
#include "gameplay/aids/aids_shape.hpp"
#include "gameplay/back_button.hpp"
#include "gameplay/gameplay_layers.hpp"
#include "gameplay/next_course_song.hpp"
#include "gameplay/play_mode_seams.hpp"
#include "gameplay/stage_seams.hpp"

namespace qlv {

void RegisterGameplayLoadSteps(System& sys) {
  constexpr Subsystem gameplay = Subsystem::Gameplay;
  sys.load_steps.add(gameplay, LoadPhase::Definitions, "GameplaySeams", DefineGameplaySeams);
  sys.load_steps.add(gameplay, LoadPhase::Definitions, "PlayModeSeams", DefinePlayModeSeams);
  sys.load_steps.add(gameplay, LoadPhase::Definitions, "HudBackShown", BackButton::Define);
  sys.load_steps.add(gameplay, LoadPhase::Definitions, "AidsSeams", DefineAidsSeams);
  sys.load_steps.add(gameplay, LoadPhase::Screens, "GameplayLayers", InstallGameplayLayers,
                     Repeat::Once);
  sys.load_steps.add(gameplay, LoadPhase::Screens, "NextCourseSong", InstallNextCourseSong,
                     Repeat::Once);
}

}  // namespace qlv
