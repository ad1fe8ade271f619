#include "stage/song_seams.hpp"

#include "core/system.hpp"
#include "look/show/show.hpp"
#include "stage/song_intro.hpp"
#include "stage/stage_show.hpp"

namespace qlv::Stage {

bool AllFailed(const System& sys) {
  bool any = false;
  for (PlayerNumber pn : kPlayers) {
    if (!sys.svc.players.is_player_enabled(pn)) continue;
    any = true;
    if (!sys.svc.stages.current_stage_stats(pn).failed) return false;
  }
  return any;
}

void InstallSongSeams(System& sys) {
  // The screens that take a bow; the sync machine, practice and the attract's demonstration
  // only fade to black.
  for (const char* screen : {"ScreenGameplay", "ScreenGameplayTutorial", "ScreenGameplayEmbed"}) {
    ScreenBehaviour seams;
    seams.begin = [&sys] {
      // A song restarted from the pause menu starts on the plain show.
      if (!sys.global().GameplayReloadCheck) Intro(sys).Begin();
      Show::UseCues(sys, std::nullopt);
    };
    seams.end = [&sys](bool went_back) {
      if (!went_back) Intro(sys).End(AllFailed(sys));
      Show::UseMusic(sys, std::nullopt);
    };
    sys.keep(sys.svc.screens.add_behaviour(screen, std::move(seams)));
  }
}

}  // namespace qlv::Stage
