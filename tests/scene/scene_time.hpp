#pragma once
// What the scene's tests drive the beat and the ticks with.

#include <cstdint>
#include <optional>

#include "host/clock.hpp"
#include "scene/beat.hpp"

namespace qlv::scene {

// A beat the test sets, and the beat without the offset apart from it where the test sets one.
struct TestBeat : BeatSource {
  double now = 0;
  std::optional<double> without_offset;
  double beat() const override { return now; }
  double beat_no_offset() const override { return without_offset.value_or(now); }
};

inline constexpr double kTick = host::TickClock::kTickSeconds;
inline constexpr std::int64_t kHour = 60 * 60 * host::TickClock::kTicksPerSecond;

}  // namespace qlv::scene
