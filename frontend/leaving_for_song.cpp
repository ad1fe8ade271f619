/*
 * Builds a full-screen layer that stays transparent until its On command, when to_song decides
 * between the ordinary exit and the song's way out: announce the leave, darken, bring in the card.
 * Cancel announces the leave as cancelled.
 */
#include "frontend/leaving_for_song.hpp"

#include "core/system.hpp"
#include "frontend/system_alive.hpp"
#include "look/song_card.hpp"
#include "look/transitions.hpp"
#include "scene/quad.hpp"

namespace qlv {

std::unique_ptr<scene::Frame> LeavingForSong::Make(System& sys, const Options& o) {
  auto layer = std::make_unique<scene::Frame>(scene::Frame::make().name(o.name));
  const double w = sys.svc.display.width(), h = sys.svc.display.height();
  scene::Actor& dark = layer->add(
      scene::Quad::make().name(o.dark_name).xy(w / 2, h / 2).size(w, h).diffuse(Color{0, 0, 0, 0}));
  // The card waits, centred and transparent, for the screen to leave for the song.
  scene::Frame* card = Look::AddSongCard(sys, *layer);
  // The handlers hold sys by reference, so they test this token before they touch it.
  auto alive = AliveToken(sys);
  layer->on("On", [&sys, &dark, card, alive, o](scene::Actor& self) {
    if (alive.expired()) return;
    scene::Actor* screen = Transitions::ScreenOf(&self);
    if (!o.to_song(sys, screen)) {
      Transitions::GoOut(sys, self);
      return;
    }
    Transitions::Leaving(sys, screen, false);
    Transitions::LeftBlack(sys);
    dark.stoptweening();
    if (o.dark_after > 0) dark.sleep(o.dark_after);
    // Alpha reaches 1 after dark_after + dark_seconds; 0.1 and 0.4 give black at 0.5 s.
    dark.linear(o.dark_seconds).diffusealpha(1);
    if (card) {
      Transitions::LeftCard(sys, screen);
      o.card_in(*card);
    }
    self.sleep(o.seconds);
  });
  layer->on("Cancel", [&sys, alive](scene::Actor& self) {
    if (!alive.expired()) Transitions::Leaving(sys, Transitions::ScreenOf(&self), true);
  });
  return layer;
}

}  // namespace qlv
