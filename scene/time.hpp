#pragma once
// Scene time: a whole count of units, 60,000 a second, so the host's 60 Hz tick is exactly
// 1,000 of them and a millisecond 60. A duration given in seconds is rounded to the unit once,
// when it is set; elapsed time is a count; seconds are derived from the count, never summed.
// A tween of n ticks therefore ends on tick n, and what repeats keeps its period over any
// length of session.

#include <cstdint>

namespace qlv::scene {

using TimeUnits = std::int64_t;

inline constexpr TimeUnits kUnitsPerSecond = 60000;
inline constexpr TimeUnits kUnitsPerTick = 1000;  // one frame of the host's 60 a second

// The nearest whole number of units to that many seconds; 0 for what is not positive (or not a
// number).
TimeUnits UnitsIn(double seconds);
inline double SecondsOf(TimeUnits units) {
  return static_cast<double>(units) / static_cast<double>(kUnitsPerSecond);
}

// A running time kept as a count: each frame's seconds add their whole units, and the seconds
// read back are derived from the count, so however long it runs it does not drift.
class Stopwatch {
 public:
  void advance(double dt) { units_ += UnitsIn(dt); }
  void advance_units(TimeUnits units) { units_ += units; }
  void reset() { units_ = 0; }
  TimeUnits units() const { return units_; }
  double seconds() const { return SecondsOf(units_); }
  // Whether at least that many seconds (rounded to the unit) have passed.
  bool reached(double seconds) const { return units_ >= UnitsIn(seconds); }

 private:
  TimeUnits units_ = 0;
};

}  // namespace qlv::scene
