#include "stage/load_steps.hpp"

#include "core/system.hpp"
#include "stage/context.hpp"
#include "stage/legacy_backgrounds.hpp"
#include "stage/menu_background.hpp"
#include "stage/song_seams.hpp"
#include "stage/stage3d.hpp"
#include "stage/stage_dance_row.hpp"
#include "stage/stage_dances.hpp"
#include "stage/stage_sets.hpp"
#include "stage/stage_show.hpp"

namespace qlv {
namespace {

template <void (*Piece)(const StageContext&)>
constexpr auto Step = ContextStep<StageContext, Piece>;

}  // namespace

void RegisterStageLoadSteps(System& sys) {
  sys.load_steps.add(Subsystem::Stage, LoadPhase::Definitions, "StageLightShow",
                     Step<Stage::DefineStageShow>);
  sys.load_steps.add(Subsystem::Stage, LoadPhase::Definitions, "MenuBackground",
                     Step<Stage::DefineMenuBackground>);
  // Mix is drawn again at every load of the system.
  sys.load_steps.add(Subsystem::Stage, LoadPhase::Definitions, "StageDances",
                     Step<Stage::ForgetMix>);
  // The chosen set is held until the theme loads again.
  sys.load_steps.add(Subsystem::Stage, LoadPhase::Definitions, "StageSets",
                     Step<Stage::ForgetChosenSet>);
  // The Stage Dancers row, among the option rows the players' folder made in this phase.
  sys.load_steps.add(Subsystem::Stage, LoadPhase::Definitions, "StageDanceRow",
                     Step<Stage::AddStageDanceRow>);
  // The 3D stage behind the notes, where the engine has the Stage display class.
  sys.load_steps.add(Subsystem::Stage, LoadPhase::Definitions, "Stage3D",
                     Step<Stage::DefineStage3D>);
  // The older visual styles' background layers, defined as graphics for whatever loads them.
  sys.load_steps.add(Subsystem::Stage, LoadPhase::Definitions, "LegacyBackgrounds",
                     Step<Stage::Legacy::DefineLegacyBackgrounds>);
  sys.load_steps.add(Subsystem::Stage, LoadPhase::Screens, "SongSeams",
                     Step<Stage::InstallSongSeams>, Repeat::Once);
}

}  // namespace qlv
