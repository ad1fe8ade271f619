#include "stage/song_seams.hpp"

#include "core/screen_flow.hpp"
#include "core/system.hpp"
#include "look/show/show.hpp"
#include "stage/song_intro.hpp"
#include "stage/stage_show.hpp"

namespace qlv::Stage {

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
      if (!went_back) Intro(sys).End(EveryPlayerFailed(sys));
      Show::UseMusic(sys, std::nullopt);
    };
    sys.keep(sys.svc.screens.add_behaviour(screen, std::move(seams)));
  }
}

}  // namespace qlv::Stage
