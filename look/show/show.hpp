#pragma once
// The light show as the look and the menus see it: worked out from the music at most once per
// reading of the game clock, into one state record that every stage piece reads.
//
// `Update` and `UseMusic` are overridable functions: the look defines its least show
// (BeatShow) as their stock definitions; the stage defines its own over them, and the song's
// build-up wraps `Update` while it lasts, so callers go through these functions at every call.

#include <optional>
#include <string>

#include "core/overridable.hpp"
#include "platform/color.hpp"

namespace qlv {
class System;
}

namespace qlv::Show {

// The light-show state: one record for the system, changed in place by every update.
struct State {
  double beat = 0;            // the music's beat now; negative before its first beat
  double light = 0;           // the beat the lights move to: half speed for fast music
  double kick = 0;            // 0..1: a kick's strength as it lands, dying away
  double hit = 0;             // 0..1: 1 as a loud part lands, dying away
  Color primary{0, 0, 0, 1};  // the first colour of the eight-bar phrase's pair
};

}  // namespace qlv::Show

namespace qlv::fn::Show {
// Moves the show on to the present reading of the game clock and returns the state; a second
// call at the same reading returns it unchanged.
inline constexpr Overridable<const qlv::Show::State&()> Update{"QLV.Show.Update"};
// Plays along with a music file (or nothing): its light cues and the timing file beside it;
// from then on the show follows whatever music the engine plays.
inline constexpr Overridable<void(const std::optional<std::string>& path)> UseMusic{
    "QLV.Show.UseMusic"};
}  // namespace qlv::fn::Show

namespace qlv::Show {

const State& Update(const System& sys);
void UseMusic(const System& sys, const std::optional<std::string>& path);
// The state as the last update left it, without moving the show on.
const State& state(const System& sys);
// The record itself, for the show that updates it.
State& Record(const System& sys);

// Defines the look's least show as the stock `Update` and `UseMusic`.
void DefineLightShow(System& sys);

}  // namespace qlv::Show
