#pragma once
// Judgment windows in seconds and the finer tests the engine does not make: W0 (the best
// Fantastics inside W1) and W010 (the Fantastics inside 10 ms). The gameplay trackers, the
// gameplay aids and the results screen call these after every judgment, so they read the
// preferences at the moment of the call and allocate nothing.

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "core/state_table.hpp"
#include "platform/judgment.hpp"
#include "platform/types.hpp"
#include "platform/value.hpp"

namespace qlv {

class System;

// Windows W1 (Fantastic) to W5 (Way Off).
inline constexpr int kNumJudgmentWindows = 5;
// The fixed base half-width of the W010 test, before scale and add.
inline constexpr double kW010BaseSeconds = 0.0085;

// Half-widths of windows 1..5 (index 0..4), in seconds.
using TimingWindowTable = std::array<double, kNumJudgmentWindows>;

// ---- Pure cores ----------------------------------------------------------------------------

// The five half-widths of one game mode's record: each "TimingWindowSecondsW<n>" times the
// scale, plus the record's own "TimingWindowAdd". A missing entry counts as 0.
TimingWindowTable TimingWindowsOf(const ModePreferences& mode, double scale);
// The first window (1..5) whose half-width is at least the absolute offset; 5 beyond them all.
int ClassifyOffset(const TimingWindowTable& windows, double offset);
// The largest window of the timed entries (misses skipped); 1 when none is timed.
int WorstJudgmentOf(const TimingWindowTable& windows, std::span<const SequentialOffset> offsets);
// The W0 half-width: the "FA+" record's W1 base times the scale, plus the engine's add.
inline double W0WindowSeconds(double fa_plus_w1, double scale, double engine_add) {
  return fa_plus_w1 * scale + engine_add;
}
// The W010 half-width: the fixed base times the scale, plus the engine's add.
inline double W010WindowSeconds(double scale, double engine_add) {
  return kW010BaseSeconds * scale + engine_add;
}

// ---- Windows -------------------------------------------------------------------------------

// Half-width of window n (1..5) in seconds for the mode's record (default: the current game
// mode). An unknown mode reads the "ITG" record; n outside 1..5 gives 0.
double GetTimingWindow(const System& sys, int n, std::optional<std::string_view> mode = {});
// The five half-widths of the current game mode.
TimingWindowTable CurrentTimingWindows(const System& sys);
// The window (1..5) an offset in seconds falls in, in the current game mode.
int DetermineTimingWindow(const System& sys, double offset);
// Every game mode has five judgment windows.
constexpr int NumJudgmentsAvailable() {
  return kNumJudgmentWindows;
}
constexpr int NumJudgmentsAvailable(const System&) {
  return kNumJudgmentWindows;
}
// The worst window among an offset list's timed entries; 1 when it has none.
int GetWorstJudgment(const System& sys, std::span<const SequentialOffset> offsets);

// ---- Judgment messages ---------------------------------------------------------------------

// The judgment of the engine's own judging that the judgment message being delivered carries,
// as the judge made it; null outside that message's delivery and for a script's broadcast of
// it (which carries parameters only).
const JudgmentEvent* EngineJudgment(const System& sys);
// A tap judged W1 inside the W0 window, in "ITG" mode, for this player.
bool IsW0Judgment(const System& sys, const JudgmentEvent& e, PlayerNumber pn);
// A tap judged W1 inside the W010 window, outside "Casual" mode, for this player.
bool IsW010Judgment(const System& sys, const JudgmentEvent& e, PlayerNumber pn);

// ---- Players -------------------------------------------------------------------------------

bool IsHumanPlayer(const System& sys, PlayerNumber pn);
bool IsAutoplay(const System& sys, PlayerNumber pn);

}  // namespace qlv
