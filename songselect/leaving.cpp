#include "songselect/leaving.hpp"

#include "core/system.hpp"
#include "frontend/system_alive.hpp"
#include "look/song_card.hpp"
#include "look/transitions.hpp"
#include "scene/quad.hpp"

namespace qlv::SongSelectLeaving {
namespace {

constexpr const char* kOptionsScreen = "ScreenPlayerOptions";

}  // namespace

bool ChoseSong(const std::optional<std::string>& next) {
  return Transitions::ToSong(next) || (next && *next == kOptionsScreen);
}

std::unique_ptr<scene::Frame> Layer(System& sys) {
  auto layer = std::make_unique<scene::Frame>(scene::Frame::make().name("SongSelect out"));
  const double w = sys.svc.display.width(), h = sys.svc.display.height();
  scene::Actor& dark = layer->add(
      scene::Quad::make().name("Dark").xy(w / 2, h / 2).size(w, h).diffuse(Color{0, 0, 0, 0}));
  // The card waits, centred and transparent, for a song to be chosen.
  scene::Frame* card = Look::AddSongCard(sys, *layer);
  auto alive = AliveToken(sys);
  layer->on("On", [&sys, &dark, card, alive](scene::Actor& self) {
    if (alive.expired()) return;
    scene::Actor* screen = Transitions::ScreenOf(&self);
    if (Transitions::GoingBack(sys, screen) || !ChoseSong(sys.svc.screens.next_screen_name())) {
      Transitions::GoOut(sys, self);
      return;
    }
    Transitions::Leaving(sys, screen, false);
    Transitions::LeftBlack(sys);
    dark.stoptweening().linear(kDarkSeconds).diffusealpha(1);
    if (card) {
      Transitions::LeftCard(sys, screen);
      card->stoptweening().diffusealpha(0).sleep(kCardAfter).queuecommand("Appear");
    }
    self.sleep(kSeconds);
  });
  layer->on("Cancel", [&sys, alive](scene::Actor& self) {
    if (!alive.expired()) Transitions::Leaving(sys, Transitions::ScreenOf(&self), true);
  });
  return layer;
}

void Install(System& sys) {
  // The course and casual selections fall back on it.
  sys.keep(sys.svc.screens.add_layer("ScreenSelectMusic", ScreenLayer::Out,
                                     [&sys] { return Layer(sys); }));
}

}  // namespace qlv::SongSelectLeaving
