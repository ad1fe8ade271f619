#include "gameplay/load_steps.hpp"

#include "core/system.hpp"
#include "gameplay/gameplay_layers.hpp"
#include "gameplay/stage_seams.hpp"

namespace qlv {

void RegisterGameplayLoadSteps(System& sys) {
  constexpr Subsystem gameplay = Subsystem::Gameplay;
  sys.load_steps.add(gameplay, LoadPhase::Definitions, "GameplaySeams", DefineGameplaySeams);
  sys.load_steps.add(gameplay, LoadPhase::Screens, "GameplayLayers", InstallGameplayLayers,
                     Repeat::Once);
}

}  // namespace qlv
