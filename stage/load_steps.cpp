#include "stage/load_steps.hpp"

#include "core/system.hpp"
#include "stage/legacy_backgrounds.hpp"
#include "stage/menu_background.hpp"
#include "stage/song_seams.hpp"
#include "stage/stage3d.hpp"
#include "stage/stage_dance_row.hpp"
#include "stage/stage_dances.hpp"
#include "stage/stage_sets.hpp"
#include "stage/stage_show.hpp"

namespace qlv {

void RegisterStageLoadSteps(System& sys) {
  sys.load_steps.add(Subsystem::Stage, LoadPhase::Definitions, "StageLightShow",
                     Stage::DefineStageShow);
  sys.load_steps.add(Subsystem::Stage, LoadPhase::Definitions, "MenuBackground",
                     Stage::DefineMenuBackground);
  // Mix is drawn again at every load of the system.
  sys.load_steps.add(Subsystem::Stage, LoadPhase::Definitions, "StageDances", Stage::ForgetMix);
  // The chosen set is held until the theme loads again.
  sys.load_steps.add(Subsystem::Stage, LoadPhase::Definitions, "StageSets", Stage::ForgetChosenSet);
  // The Stage Dancers row, among the option rows the players' folder made in this phase.
  sys.load_steps.add(Subsystem::Stage, LoadPhase::Definitions, "StageDanceRow",
                     Stage::AddStageDanceRow);
  // The 3D stage behind the notes, where the engine has the Stage display class.
  sys.load_steps.add(Subsystem::Stage, LoadPhase::Definitions, "Stage3D", Stage::DefineStage3D);
  // The older visual styles' background layers, defined as graphics for whatever loads them.
  sys.load_steps.add(Subsystem::Stage, LoadPhase::Definitions, "LegacyBackgrounds",
                     Stage::Legacy::DefineLegacyBackgrounds);
  sys.load_steps.add(Subsystem::Stage, LoadPhase::Screens, "SongSeams", Stage::InstallSongSeams,
                     Repeat::Once);
}

}  // namespace qlv
