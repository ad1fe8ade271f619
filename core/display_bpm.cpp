/*
 * Works out the low and high tempo of a chart or course, scales it by the music rate and turns it
 * into text, and measures how fast the current song's beats pass. GetDisplayBPMs and
 * StringifyDisplayBPMs start with Resolve, which settles the chart and the rate from the arguments
 * or the system's state. The chart and trail functions work at rate 1, and the rate is multiplied
 * in at one place, the end of GetDisplayBPMs. Formatting must therefore be given a pair that is
 * already scaled.
 */
#include "core/display_bpm.hpp"

#include <algorithm>
#include <cstdio>

#include "core/system.hpp"

namespace qlv {

namespace {

// A declared tempo the engine would never play (0 or below).
bool Unplayable(double bpm) {
  // Written as a negation so that NaN counts as unplayable too; bpm <= 0 would let it pass.
  return !(bpm > 0);
}

std::string FormatOne(double bpm, bool whole) {
  char buf[64];
  std::snprintf(buf, sizeof buf, whole ? "%.0f" : "%.1f", bpm);
  std::string text = buf;
  if (!whole) {
    // With one decimal, "150.0" becomes "150" while "187.5" stays as it is.
    for (auto pos = text.find(".0"); pos != std::string::npos; pos = text.find(".0", pos))
      text.erase(pos, 2);
  }
  return text;
}

struct Resolved {
  StepsOrTrail chart;
  double rate = 1;
};

Resolved Resolve(const System& sys, std::optional<PlayerNumber> player, StepsOrTrail passed,
                 std::optional<double> music_rate) {
  Resolved r;
  r.rate = music_rate ? *music_rate : sys.global().ActiveModifiers.MusicRate();
  // A passed chart ends the search here, so the player matters only when none was passed.
  if (!passed.empty()) {
    r.chart = passed;
    return r;
  }
  const PlayerNumber pn = player ? *player : sys.svc.players.master_player();
  if (sys.svc.style.is_course_mode()) r.chart.trail = sys.svc.selection.current_trail(pn);
  // In course mode this runs only when the player has no trail.
  if (r.chart.empty()) r.chart.steps = sys.svc.selection.current_steps(pn);
  // The casual game does not always have a current chart before its first stage.
  if (sys.global().GameMode == "Casual") {
    const Song* song = sys.svc.selection.current_song();
    // Replaces whatever was found above, a trail included. The pointer leads into the song's own
    // chart list.
    if (song && !song->steps.empty()) r.chart = StepsOrTrail(song->steps.front());
  }
  return r;
}

}  // namespace

std::optional<BpmPair> ChartBPMs(const Steps& steps) {
  // Both declared values must be above 0: a declared 0 and 180 is dropped whole, and the timing's
  // range is used.
  if (!Unplayable(steps.display_bpm_low) && !Unplayable(steps.display_bpm_high))
    return BpmPair{steps.display_bpm_low, steps.display_bpm_high};
  if (!steps.timing_bpm_low || !steps.timing_bpm_high) return std::nullopt;
  return BpmPair{*steps.timing_bpm_low, *steps.timing_bpm_high};
}

// Entries of 120 to 150 and 100 to 140 give 100 to 150. One entry of unknown tempo makes the whole
// course unknown, so a partial range is never shown.
std::optional<BpmPair> TrailBPMs(const Trail& trail) {
  if (trail.entries.empty()) return std::nullopt;
  std::optional<BpmPair> range;
  for (const TrailEntry& entry : trail.entries) {
    if (!entry.steps) return std::nullopt;  // a generated course
    const std::optional<BpmPair> bpms = ChartBPMs(*entry.steps);
    if (!bpms) return std::nullopt;
    if (!range) {
      range = bpms;
    } else {
      (*range)[0] = std::min((*range)[0], (*bpms)[0]);
      (*range)[1] = std::max((*range)[1], (*bpms)[1]);
    }
  }
  return range;
}

std::string FormatDisplayBPMs(const BpmPair& bpms, double rate) {
  const bool whole = rate == 1;
  if (bpms[0] == bpms[1]) return FormatOne(bpms[0], whole);
  return FormatOne(bpms[0], whole) + " - " + FormatOne(bpms[1], whole);
}

std::optional<BpmPair> GetDisplayBPMs(const System& sys, std::optional<PlayerNumber> player,
                                      StepsOrTrail steps_or_trail,
                                      std::optional<double> music_rate) {
  const Resolved r = Resolve(sys, player, steps_or_trail, music_rate);
  std::optional<BpmPair> bpms;
  if (r.chart.trail)
    bpms = TrailBPMs(*r.chart.trail);
  else if (r.chart.steps)
    bpms = ChartBPMs(*r.chart.steps);
  if (!bpms) return std::nullopt;
  return BpmPair{(*bpms)[0] * r.rate, (*bpms)[1] * r.rate};
}

std::string StringifyDisplayBPMs(const System& sys, std::optional<PlayerNumber> player,
                                 StepsOrTrail steps_or_trail, std::optional<double> music_rate) {
  const Resolved r = Resolve(sys, player, steps_or_trail, music_rate);
  // Passes on the resolved chart and rate, so the numbers and their format rest on the same rate.
  const std::optional<BpmPair> bpms = GetDisplayBPMs(sys, player, r.chart, r.rate);
  return bpms ? FormatDisplayBPMs(*bpms, r.rate) : std::string();
}

double SongBeatsPerSecond(const System& sys, std::optional<PlayerNumber> player) {
  const Song* song = sys.svc.selection.current_song();
  if (!song) return 0;
  const Steps* steps =
      sys.svc.selection.current_steps(player ? *player : sys.svc.players.master_player());
  const double beat = sys.svc.position.song_beat();
  const double a = sys.svc.songs.second_of_beat(*song, steps, beat);
  const double b = sys.svc.songs.second_of_beat(*song, steps, beat + 0.25);
  // Beats divided by seconds over the next quarter beat: at 120 BPM it lasts 0.125 s, which gives
  // 2. When no time passes over it the answer is 0, which also avoids a division by zero.
  return b > a ? 0.25 / (b - a) : 0;
}

double HeardBeatsPerSecond(const System& sys) {
  return SongBeatsPerSecond(sys) * sys.global().ActiveModifiers.MusicRate();
}

}  // namespace qlv
