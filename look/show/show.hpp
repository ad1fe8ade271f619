#pragma once
// The light show as the look and the menus see it: worked out from the music at most once per
// reading of the game clock, into one state record that every stage piece reads.
//
// `Update` and `UseMusic` are overridable functions: the look defines its least show
// (BeatShow) as their stock definitions; the stage defines its own over them, and the song's
// build-up wraps `Update` while it lasts, so callers go through these functions at every call.

#include <array>
#include <optional>
#include <string>

#include "core/overridable.hpp"
#include "look/show/light_cues.hpp"
#include "platform/color.hpp"

namespace qlv {
class System;
}

namespace qlv::Show {

// The light-show state: one record for the system, changed in place by every update. The
// look's least show keeps the first five fields; the stage's show keeps them all.
struct State {
  double beat = 0;            // the music's beat now; negative before its first beat
  double light = 0;           // the beat the lights move to: half speed for fast music
  double kick = 0;            // 0..1: a kick's strength as it lands, dying away
  double hit = 0;             // 0..1: 1 as a loud part lands, dying away
  Color primary{0, 0, 0, 1};  // the first colour of the eight-bar phrase's pair

  long long bar = 0;                 // floor(beat / 4)
  long long phrase = 0;              // floor(bar / 8)
  double bpm = 120;                  // the tempo, 30..480
  double pace = 2;                   // light beats per second
  double flow = 0;                   // light beats counted smoothly, for what drifts with the music
  bool jumped = false;               // the beat jumped this update
  int loops = 0;                     // how often the beat has gone back (passes through the music)
  long long seed = 0;                // 0..1000002: a number for the music
  std::optional<bool> timed;         // the beat is the music's own, not the engine's steady beat
  std::optional<bool> silent;        // no music plays, only the theme's silence
  std::optional<bool> hearing;       // this update's kicks are the ones the engine hears
  std::optional<double> now;         // the game clock's reading at this update
  double dt = 0;                     // seconds since the previous update, at most 0.1
  std::optional<long long> last;     // the last sixteenth counted
  double snare = 0, hat = 0;         // 0..1, dying away
  double kicked = 0;                 // the strongest kick that landed this update
  double energy = 0.5;               // 0..1: how loud the music is now, eased
  int mode = 1;                      // the kind of part: 0 calm, 1 groove, 2 loud
  std::optional<bool> still;         // next to nothing is going on
  std::optional<long long> decided;  // the last bar whose kind of part was decided
  Color secondary{0, 0, 0, 1};       // the second colour of the phrase's pair
  std::optional<int> lightbox_palette;  // the palette entry (1..8) last sent to the lightbox
  std::array<double, 4> dir{};          // dance-pad arrows left, down, up, right: 0..1
  int step = 1;                         // the arrow stepped on last, 1..4
  long long steps = 0;                  // how many kicks have stepped
  std::array<double, 6> cabinet{};      // the cabinet lamps' power, by the show's lamp order
  double bass = 0;                      // the larger of the two bass lamps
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
// Plays along with a cue track given whole (the engine's heard cues of the song being played),
// or the plain beat until there is one; the music the engine plays is left alone until the next
// `UseMusic`.
inline constexpr Overridable<void(const std::optional<qlv::Show::LightCueTrack>& cues)> UseCues{
    "QLV.Show.UseCues"};
}  // namespace qlv::fn::Show

namespace qlv::Show {

const State& Update(const System& sys);
void UseMusic(const System& sys, const std::optional<std::string>& path);
void UseCues(const System& sys, const std::optional<LightCueTrack>& cues);
// The state as the last update left it, without moving the show on.
const State& state(const System& sys);
// The record itself, for the show that updates it.
State& Record(const System& sys);

// Defines the look's least show as the stock `Update`, `UseMusic` and `UseCues`.
void DefineLightShow(System& sys);

}  // namespace qlv::Show
