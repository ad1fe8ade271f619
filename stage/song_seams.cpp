#include "stage/song_seams.hpp"

#include <memory>

#include "core/system.hpp"
#include "gameplay/entrance.hpp"
#include "look/show/show.hpp"
#include "stage/bow_layer.hpp"
#include "stage/song_intro.hpp"
#include "stage/stage_show.hpp"
#include "stage/title_card.hpp"

namespace qlv::Stage {

void DefineSongSeams(System& sys) {
  sys.functions.define(fn::Intro::Begin, [&sys] { Intro(sys).Begin(); });
  sys.functions.define(fn::Intro::Time, [&sys] { return Intro(sys).Time(); });
  sys.functions.define(fn::Intro::TitleCard,
                       [&sys] { return std::make_unique<scene::Frame>(TitleCard(sys)); });
  sys.functions.define(fn::Intro::Bow, [&sys](bool failed) { return BowLayer(sys, failed); });
}

void InstallSongSeams(System& sys) {
  for (const char* screen : {"ScreenGameplay", "ScreenGameplayTutorial", "ScreenGameplayEmbed"}) {
    ScreenBehaviour seams;
    // The show plays the plain beat until the song's own cues are heard, and follows the
    // engine's music again as the screen ends.
    seams.begin = [&sys] { Show::UseCues(sys, std::nullopt); };
    seams.end = [&sys](bool) { Show::UseMusic(sys, std::nullopt); };
    sys.keep(sys.svc.screens.add_behaviour(screen, std::move(seams)));
  }
}

}  // namespace qlv::Stage
