/*
 * Hands gameplay's setup functions to the load step registry, each with a name and a phase; none
 * of them runs here. The Definitions steps supply functions that others may call or override, and
 * the Screens steps attach layers and behaviours to screens.
 */
#include "gameplay/load_steps.hpp"

#include "core/system.hpp"
#include "gameplay/aids/aids_frame.hpp"
#include "gameplay/aids/aids_shape.hpp"
#include "gameplay/back_button.hpp"
#include "gameplay/classic_hud.hpp"
#include "gameplay/gameplay_layers.hpp"
#include "gameplay/later_subsystems.hpp"
#include "gameplay/next_course_song.hpp"
#include "gameplay/play_mode_seams.hpp"
#include "gameplay/stage_seams.hpp"
#include "gameplay/sync_overlay_layer.hpp"

namespace qlv {

void RegisterGameplayLoadSteps(System& sys) {
  constexpr Subsystem gameplay = Subsystem::Gameplay;
  sys.load_steps.add(gameplay, LoadPhase::Definitions, "GameplaySeams", DefineGameplaySeams);
  sys.load_steps.add(gameplay, LoadPhase::Definitions, "PlayModeSeams", DefinePlayModeSeams);
  sys.load_steps.add(gameplay, LoadPhase::Definitions, "HudBackShown", BackButton::Define);
  sys.load_steps.add(gameplay, LoadPhase::Definitions, "AidsSeams", DefineAidsSeams);
  sys.load_steps.add(gameplay, LoadPhase::Definitions, "GameplayLaterSubsystems",
                     DefineGameplayLaterSubsystems);
  // Screen installs are marked Once because they add things that last: InstallNextCourseSong, for
  // one, adds a layer and gives its handle to the system to keep, so a second run would add a
  // second layer.
  sys.load_steps.add(gameplay, LoadPhase::Screens, "GameplayLayers", InstallGameplayLayers,
                     Repeat::Once);
  sys.load_steps.add(gameplay, LoadPhase::Screens, "NextCourseSong", InstallNextCourseSong,
                     Repeat::Once);
  sys.load_steps.add(gameplay, LoadPhase::Screens, "SyncOverlay", SyncOverlayLayer::Install,
                     Repeat::Once);
  sys.load_steps.add(gameplay, LoadPhase::Screens, "ClassicHud", ClassicHud::Install, Repeat::Once);
  sys.load_steps.add(gameplay, LoadPhase::Screens, "AidLayers", AidLayers::Install, Repeat::Once);
}

}  // namespace qlv
