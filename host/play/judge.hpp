#pragma once
// The host's judge: what a player's chart judges and when (each row of taps and hold heads, each
// hold's end, each mine), and the result of each as a typed judgment. A tap is judged by its
// offset against the player's judgment windows: the first window in force that holds the offset
// gives the result, so a tap that would fall in a window turned off goes to the next one in
// force, and beyond the last one in force it is a miss. A scripted result alone is taken as a
// hit late in the middle of its window, and judged the same way.

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "host/scripting.hpp"
#include "platform/judgment.hpp"
#include "platform/songs.hpp"
#include "platform/types.hpp"

namespace qlv::host {

class HostPreferences;

// One player's five windows (W1 to W5): each one's half-width in seconds and whether it is in
// force for the player.
struct JudgmentWindows {
  std::array<double, 5> seconds{};
  std::array<bool, 5> enabled{true, true, true, true, true};

  // The first window in force whose half-width holds the offset; a miss beyond them all.
  TapResult classify(double offset) const;
  // The offset of a result alone: the middle of its window (0 for W1 and for no window).
  double offset_of(TapResult result) const;
};

// The windows the preferences give ("TimingWindowSecondsW<n>" times "TimingWindowScale", plus
// "TimingWindowAdd"), with the player's windows in force.
JudgmentWindows WindowsOf(const HostPreferences& prefs, const std::array<bool, 5>& enabled);

// One thing judged at its time: a row of taps and hold heads, a hold's end or a mine.
struct Judged {
  enum class Kind { Row, HoldEnd, Mine } kind = Kind::Row;
  double second = 0;
  std::size_t first = 0, count = 1;  // notes of the chart (a row's are consecutive)
};

class Judge {
 public:
  Judge(PlayerNumber pn, JudgmentScript script) : pn_(pn), script_(std::move(script)) {}

  // Lays out what the chart judges in time order, from its first note; `only_own` keeps the notes
  // of the shared field that this player steps on (the routine), of `columns` columns. The
  // windows in force are the player's from now on. A chart of nothing judges nothing.
  void load(const Steps* steps, int columns, bool only_own, const JudgmentWindows& windows);

  const Steps* steps() const { return steps_; }
  const std::vector<Judged>& judged() const { return judged_; }
  const JudgmentWindows& windows() const { return windows_; }
  // The time of the last thing judged; nothing for a chart of nothing.
  std::optional<double> last_second() const;

  // The next thing due at or before the second, without judging it; null when none is.
  const Judged* due(double second) const;
  // Judges the thing `due` answered and moves past it.
  JudgmentEvent judge_due();
  // Moves past the thing `due` answered, unjudged (a failed player's).
  void skip_due() { ++next_; }

 private:
  JudgmentEvent judge_row(const Judged& j);
  JudgmentEvent judge_hold_end(const Judged& j);
  JudgmentEvent judge_mine(const Judged& j);

  PlayerNumber pn_;
  JudgmentScript script_;
  std::size_t next_tap_ = 0, next_hold_ = 0, next_mine_ = 0;
  const Steps* steps_ = nullptr;
  JudgmentWindows windows_;
  std::vector<Judged> judged_;
  std::size_t next_ = 0;
  std::vector<TapResult> head_results_;  // by note, for the hold ends
};

}  // namespace qlv::host
