#pragma once
// The game clock: a whole number of ticks, one tick a frame at 60 frames a second. Seconds are
// derived from the count, never summed, so the clock cannot drift however long a session runs.

#include <cmath>
#include <cstdint>

#include "platform/clock.hpp"

namespace qlv::host {

class TickClock : public Clock {
 public:
  static constexpr std::int64_t kTicksPerSecond = 60;
  static constexpr double kTickSeconds = 1.0 / kTicksPerSecond;

  double seconds() const override { return SecondsOf(ticks_); }
  std::int64_t ticks() const { return ticks_; }
  void tick(std::int64_t n = 1) { ticks_ += n; }
  void set_ticks(std::int64_t ticks) { ticks_ = ticks; }

  static double SecondsOf(std::int64_t ticks) {
    return static_cast<double>(ticks) / static_cast<double>(kTicksPerSecond);
  }
  // The whole number of ticks nearest to that many seconds.
  static std::int64_t TicksIn(double seconds) {
    return static_cast<std::int64_t>(std::llround(seconds * kTicksPerSecond));
  }

 private:
  std::int64_t ticks_ = 0;
};

}  // namespace qlv::host
