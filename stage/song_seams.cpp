#include "stage/song_seams.hpp"

#include "core/system.hpp"
#include "look/show/show.hpp"
#include "stage/bow_layer.hpp"
#include "stage/build_layer.hpp"
#include "stage/song_intro.hpp"
#include "stage/stage_show.hpp"

namespace qlv::Stage {

void InstallSongSeams(System& sys) {
  // The screens that take a bow; the sync machine, practice and the attract's demonstration
  // only fade to black.
  for (const char* screen : kBowingScreens) {
    ScreenBehaviour seams;
    // The build is the screen's entrance (a song restarted from the pause menu has none);
    // the show plays the plain beat until the song's own cues are heard.
    seams.begin = [&sys] { Show::UseCues(sys, std::nullopt); };
    // The screen leaves on its song through the bow, and the show follows the engine's music
    // again from there.
    seams.end = [&sys](bool) { Show::UseMusic(sys, std::nullopt); };
    sys.keep(sys.svc.screens.add_behaviour(screen, std::move(seams)));
    sys.keep(
        sys.svc.screens.add_layer(screen, ScreenLayer::In, [&sys] { return BuildLayer(sys); }));
    sys.keep(sys.svc.screens.add_layer(screen, ScreenLayer::Out, [&sys] { return BowLayer(sys); }));
  }
}

}  // namespace qlv::Stage
