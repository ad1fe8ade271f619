#include "stage/song_seams.hpp"

#include <memory>

#include "core/system.hpp"
#include "look/show/show.hpp"
#include "stage/bow_layer.hpp"
#include "stage/build_layer.hpp"
#include "stage/song_intro.hpp"
#include "stage/stage_show.hpp"

namespace qlv::Stage {

void InstallSongSeams(System& sys) {
  // Every screen that plays a song on the stage follows the song: the show plays the plain beat
  // until the engine has heard the song, then its cues, once; as the screen leaves, the show
  // follows the engine's music again. The routine's screen is one of them, though it takes no
  // bow; the sync machine, practice and the attract's demonstration keep the engine's music.
  for (const char* screen : kCueFollowingScreens) {
    ScreenBehaviour seams;
    auto heard = std::make_shared<bool>(false);
    seams.begin = [&sys, heard] {
      *heard = false;
      Show::UseCues(sys, std::nullopt);
    };
    seams.update = [&sys, heard](double) {
      const LightCueTrack* cues = *heard || !sys.svc.music ? nullptr : sys.svc.music->heard_cues();
      if (!cues) return;
      *heard = true;
      Show::UseCues(sys, *cues);
    };
    seams.end = [&sys](bool) { Show::UseMusic(sys, std::nullopt); };
    sys.keep(sys.svc.screens.add_behaviour(screen, std::move(seams)));
  }
  // The screens that take a bow begin with the build (a song restarted from the pause menu has
  // none) and leave through the bow; the others only fade to black.
  for (const char* screen : kBowingScreens) {
    sys.keep(
        sys.svc.screens.add_layer(screen, ScreenLayer::In, [&sys] { return BuildLayer(sys); }));
    sys.keep(sys.svc.screens.add_layer(screen, ScreenLayer::Out, [&sys] { return BowLayer(sys); }));
  }
}

}  // namespace qlv::Stage
