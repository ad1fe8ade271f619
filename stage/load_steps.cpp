#include "stage/load_steps.hpp"

#include "core/system.hpp"
#include "stage/song_seams.hpp"
#include "stage/stage_show.hpp"

namespace qlv {

void RegisterStageLoadSteps(System& sys) {
  sys.load_steps.add(Subsystem::Stage, LoadPhase::Definitions, "StageLightShow",
                     Stage::DefineStageShow);
  sys.load_steps.add(Subsystem::Stage, LoadPhase::Screens, "SongSeams", Stage::InstallSongSeams,
                     Repeat::Once);
}

}  // namespace qlv
