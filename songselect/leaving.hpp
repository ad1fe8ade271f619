#pragma once
// Song selection's leaving transition. As a song is chosen (the screen goes on to the song or
// to the player options) the screen darkens and the song's card comes up in the middle; the
// screen ends with the card up and on black, and the next screen carries both on. Any other
// way out is the ordinary exit.

#include <memory>
#include <optional>
#include <string>

#include "scene/frame.hpp"

namespace qlv {

class System;

namespace SongSelectLeaving {

inline constexpr double kCardAfter = 0.1;    // the card appears this long after the screen starts
inline constexpr double kDarkSeconds = 0.3;  // the screen darkens over this
inline constexpr double kSeconds = 0.45;     // the transition's length with a song chosen

// Whether leaving for that screen is going on with a chosen song.
bool ChoseSong(const std::optional<std::string>& next);

// The out layer, named "SongSelect out".
std::unique_ptr<scene::Frame> Layer(System& sys);

// Hangs it on the song selection screens.
void Install(System& sys);

}  // namespace SongSelectLeaving
}  // namespace qlv
