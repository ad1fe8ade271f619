#pragma once
// The out layer of a screen that may leave for a chosen song: as it goes on to the song, the
// screen darkens under the song's card and ends on black with the card up, which the next
// screen carries on. Any other way out is the ordinary exit; a cancelled leave says so.

#include <functional>
#include <memory>
#include <string>

#include "scene/frame.hpp"

namespace qlv {

class System;

struct LeavingForSong {
  struct Options {
    std::string name;       // the layer's
    std::string dark_name;  // the dark quad's, over the whole screen under the card
    // Whether this way out goes on to the song (the screen given as the transition finds it).
    std::function<bool(System&, scene::Actor* screen)> to_song;
    double dark_after = 0, dark_seconds = 0;  // the dark comes up after and over these
    double seconds = 0;                       // the layer's length when it goes on to the song
    // The card's own way in as the screen leaves (the card is the layer's, centred).
    std::function<void(scene::Frame& card)> card_in;
  };
  static std::unique_ptr<scene::Frame> Make(System& sys, const Options& o);
};

}  // namespace qlv
