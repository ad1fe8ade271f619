#pragma once
// Column cues: during each gap of the chart the columns where the notes that end it will come
// light faintly (red for a mine), and over a gap of five seconds or more as played a countdown
// of the seconds left stands over the column.

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/state_table.hpp"
#include "gameplay/aids/aids_frame.hpp"
#include "platform/types.hpp"
#include "scene/frame.hpp"
#include "scene/text.hpp"

namespace qlv {

class System;

// One column to light: the column drawn (from 1), for how long in real seconds, and whether
// its note is a mine.
struct CueFlash {
  int column = 1;
  double seconds = 0;
  bool mine = false;
  friend bool operator==(const CueFlash&, const CueFlash&) = default;
};

// Which cue comes next, moved on one cue a frame at most.
class CueClock {
 public:
  // From the first cue again, its lead-in correction not yet made.
  void restart() {
    next_ = 0;
    corrected_ = false;
  }
  // To the first cue that starts at or after `seconds`; the lead-in correction counts as made.
  void seek(std::span<const CueRecord> cues, double seconds);
  // One frame at the visible music time `t`: when the next cue has started, its columns (through
  // the mapping from chart column to drawn column) with its length at the rate, unless that is
  // 0.3 s or less; the clock moves on past it either way. `out` is filled in place.
  void step(std::span<const CueRecord> cues, std::span<const int> mapping, double t, double rate,
            std::vector<CueFlash>& out);
  std::size_t next() const { return next_; }

 private:
  std::size_t next_ = 0;
  bool corrected_ = false;
};

// The break countdown's steps: the remaining time falls by 0.1 s a step; while more than 0.5 s
// is left the number shown is it rounded half up, and then nothing.
struct BreakCountdown {
  double remaining = 0;
  std::optional<int> step();
};

// The player's column cues ("ColumnCues"): the column lights with the countdown over them,
// moved on by the cue clock every frame the screen is not paused.
class ColumnCues final : public ColumnLights {
 public:
  // Nothing in the "Casual" game mode, with the player's ColumnCues off, or when the player's
  // turns leave no column mapping.
  static std::unique_ptr<scene::Frame> Make(System& sys, PlayerNumber pn);
  ColumnCues(System& sys, PlayerNumber pn, std::vector<int> mapping);

 private:
  void Build() override;
  // The chart's cues read again and the clock from the first.
  void Load();
  // One frame: the cues that started lit, a long gap's countdown begun.
  void Step();
  // One step of the countdown, then the next after `wait`.
  void Count(double wait);

  std::vector<int> mapping_;
  AidColumns cols_;
  CueClock clock_;
  BreakCountdown count_;
  std::vector<CueFlash> flashes_;
  Part<scene::Text> countdown_;
};

}  // namespace qlv
