#pragma once
// The course's contents in course mode, where the difficulty grid stands otherwise: the songs
// of the course, one row each, with each joined player's meter for it in its difficulty's
// colour. Four rows show at a time; the list scrolls down through the course one song at a
// time, resting 0.5 s on each, then back up, and says which song it rests on
// ("UpdateTrailText" {index}).

#include <algorithm>
#include <memory>
#include <string>

#include "platform/color.hpp"
#include "scene/timers.hpp"

namespace qlv {

class System;
namespace scene {
class Frame;
}

// The engine's stock colour of a difficulty (not the look's).
Color StockDifficultyColor(const std::string& difficulty);

// How the list moves between its rests: its position (whole at an entry), where it heads, and
// its pauses (resting on an entry, and at the top before heading down again), each counted on
// its own timers. `step` advances it by dt seconds; the list never wraps.
class CourseScroller {
 public:
  static constexpr double kPause = 0.5;
  static constexpr double kEntriesPerSecond = 4;
  // At the top of a list of that many entries, resting there.
  void reset(int entry_count);
  // One frame: the index (from 1) of the entry it rests on when it rests, else 0.
  int step(double dt);
  int entries() const { return entries_; }
  double position() const { return position_; }

 private:
  int last() const { return std::max(0, entries_ - 1); }
  void move(double dt);
  int entries_ = 0;
  double position_ = 0, last_position_ = -1;
  int destination_ = 0;
  scene::Timers clock_;
  scene::Timer rest_, top_wait_;
};

// The frame "StepsDisplayList" of course mode.
std::unique_ptr<scene::Frame> CourseContentsList(System& sys);

}  // namespace qlv
