#pragma once
// A chart's tempo as players see it: its display BPMs (or, where the chart declares none
// above 0, its real tempo range), multiplied by the music rate, as numbers and as text.

#include <array>
#include <optional>
#include <string>

#include "platform/songs.hpp"
#include "platform/types.hpp"

namespace qlv {

class System;

// A chart or a course's chart list; neither when nothing is passed.
struct StepsOrTrail {
  StepsOrTrail() = default;
  StepsOrTrail(const Steps* s) : steps(s) {}
  StepsOrTrail(const Trail* t) : trail(t) {}
  StepsOrTrail(const Steps& s) : steps(&s) {}
  StepsOrTrail(const Trail& t) : trail(&t) {}
  bool empty() const { return !steps && !trail; }

  const Steps* steps = nullptr;
  const Trail* trail = nullptr;
};

// Low and high.
using BpmPair = std::array<double, 2>;

// ---- Pure cores ----------------------------------------------------------------------------

// The chart's display BPMs, or its timing's range when either declared value is 0 or below;
// nothing when that range is unknown. At rate 1.
std::optional<BpmPair> ChartBPMs(const Steps& steps);
// The least low and the greatest high over the course's entries; nothing for a course without
// entries or with an entry that has no chart. At rate 1.
std::optional<BpmPair> TrailBPMs(const Trail& trail);
// The text of a pair already multiplied by the rate: "%.0f" at rate 1, else "%.1f" without
// ".0"; one number when low equals high, else "low - high".
std::string FormatDisplayBPMs(const BpmPair& bpms, double rate);

// ---- From the platform ---------------------------------------------------------------------

// Low and high times the rate, or nothing when no tempo can be found. Defaults: the master
// player; in course mode the player's trail, else (or without one) the player's chart; the
// global music rate. In the casual game mode without a passed chart, the current song's first
// chart is used when it has one.
std::optional<BpmPair> GetDisplayBPMs(const System& sys, std::optional<PlayerNumber> player = {},
                                      StepsOrTrail steps_or_trail = {},
                                      std::optional<double> music_rate = {});
// The current song's tempo at the song's beat now, beats a second at rate 1, by the player's
// chart (the master player's when none is given); 0 without a song.
double SongBeatsPerSecond(const System& sys, std::optional<PlayerNumber> player = {});
// The tempo heard: the song's tempo now times the music rate.
double HeardBeatsPerSecond(const System& sys);
// The text players see; empty when there is no tempo.
std::string StringifyDisplayBPMs(const System& sys, std::optional<PlayerNumber> player = {},
                                 StepsOrTrail steps_or_trail = {},
                                 std::optional<double> music_rate = {});

}  // namespace qlv
