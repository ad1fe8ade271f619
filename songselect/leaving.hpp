#pragma once
// Song selection's leaving transition. As a song is chosen (the screen goes on to the song or
// to the player options) the screen darkens and the song's card comes up in the middle; the
// screen ends with the card up and on black, and the next screen carries both on; while a
// chosen song's screen may still go to the player options, a line under the card says that
// Start (or a tap) opens them. Any other way out is the ordinary exit.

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

// The options line's text: "Entering Options..." once Start was pressed, else "Tap for Options"
// on touch-first devices and "Press Start for Options" elsewhere (section ScreenSelectMusic).
std::string OptionsLineText(System& sys, bool entering);
// The options line under the card ("OptionsLine"), hidden until "ShowPressStartForOptions" (it
// fades in after 0.3 s), faded by "HidePressStartForOptions", and on "ShowEnteringOptions"
// faded, worded "Entering Options..." and faded back in.
void AddOptionsLine(System& sys, scene::Frame& layer);

// The out layer, named "SongSelect out", with the options line.
std::unique_ptr<scene::Frame> Layer(System& sys);

// Hangs it on the song selection screens.
void Install(System& sys);

}  // namespace SongSelectLeaving
}  // namespace qlv
