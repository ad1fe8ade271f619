#pragma once
// The course's contents in course mode, where the difficulty grid stands otherwise: the songs
// of the course, one row each, with each joined player's meter for it in its difficulty's
// colour. Four rows show at a time; the list scrolls down through the course one song at a
// time, resting 0.5 s on each, then back up, and says which song it rests on
// ("UpdateTrailText" {index}).

#include <memory>
#include <string>

#include "platform/color.hpp"

namespace qlv {

class System;
namespace scene {
class Frame;
}

// The engine's stock colour of a difficulty (not the look's).
Color StockDifficultyColor(const std::string& difficulty);

// How the list moves between its rests: its position (whole at an entry), where it heads, and
// the rest left. `step` advances it by dt seconds; the list never wraps.
struct CourseScroller {
  static constexpr double kPause = 0.5;
  static constexpr double kEntriesPerSecond = 4;
  int entries = 0;
  double position = 0, last_position = -1;
  int destination = 0;
  double rest = kPause;  // resting on the entry it stands on
  double top_wait = 0;   // at the top, before heading down again
  // One frame: the index (from 1) of the entry it rests on when it rests, else 0.
  int step(double dt);
};

// The frame "StepsDisplayList" of course mode.
std::unique_ptr<scene::Frame> CourseContentsList(System& sys);

}  // namespace qlv
