#include "stage/song_seams.hpp"

#include <memory>

#include "look/show/show.hpp"
#include "platform/music.hpp"
#include "platform/screens.hpp"
#include "stage/bow_layer.hpp"
#include "stage/build_layer.hpp"
#include "stage/context.hpp"
#include "stage/song_intro.hpp"
#include "stage/stage_show.hpp"

namespace qlv::Stage {

void InstallSongSeams(const StageContext& cx) {
  // Every screen that plays a song on the stage follows the song: the show plays the plain beat
  // until the engine has heard the song, then its cues, once; as the screen leaves, the show
  // follows the engine's music again. The routine's screen is one of them, though it takes no
  // bow; the sync machine, practice and the attract's demonstration keep the engine's music.
  for (const char* screen : kCueFollowingScreens) {
    ScreenBehaviour seams;
    auto heard = std::make_shared<bool>(false);
    seams.begin = [&cx, heard] {
      *heard = false;
      Show::UseCues(cx.system, std::nullopt);
    };
    seams.update = [&cx, heard](double) {
      const LightCueTrack* cues = *heard || !cx.music ? nullptr : cx.music->heard_cues();
      if (!cues) return;
      *heard = true;
      Show::UseCues(cx.system, *cues);
    };
    seams.end = [&cx](bool) { Show::UseMusic(cx.system, std::nullopt); };
    cx.keep(cx.screens.add_behaviour(screen, std::move(seams)));
  }
  // The screens that take a bow begin with the build (a song restarted from the pause menu has
  // none) and leave through the bow; the others only fade to black.
  for (const char* screen : kBowingScreens) {
    cx.keep(cx.screens.add_layer(screen, ScreenLayer::In, [&cx] { return BuildLayer(cx); }));
    cx.keep(cx.screens.add_layer(screen, ScreenLayer::Out, [&cx] { return BowLayer(cx); }));
  }
}

}  // namespace qlv::Stage
