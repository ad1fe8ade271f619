#pragma once
// The host's one frame loop. Each frame the clock moves one tick, then the steps run in this
// order: input, network callbacks, queued commands, tweens and effects, screen updates, queued
// messages, pictures. Parts of the host hang their work on a step; within a step, in the
// order they were added.

#include <array>
#include <cstddef>
#include <functional>

#include "host/clock.hpp"
#include "host/listener_list.hpp"

namespace qlv::host {

enum class FrameStep : std::size_t {
  Input,
  Network,
  Commands,
  Tweens,
  Screens,
  Messages,
  Pictures,
};
inline constexpr std::size_t kFrameStepCount = 7;

class FrameLoop {
 public:
  // Given the frame's length in seconds.
  using Work = std::function<void(double dt)>;

  explicit FrameLoop(TickClock& clock) : clock_(clock) {}
  [[nodiscard]] Subscription add(FrameStep step, Work work) {
    return steps_[static_cast<std::size_t>(step)].add(std::move(work));
  }
  // One frame.
  void run_frame() {
    clock_.tick();
    for (const auto& step : steps_) step.call(TickClock::kTickSeconds);
  }
  // Frames for that many seconds of the clock (the nearest whole number of frames).
  void run_for(double seconds) {
    for (std::int64_t n = TickClock::TicksIn(seconds); n > 0; --n) run_frame();
  }

 private:
  TickClock& clock_;
  std::array<ListenerList<Work>, kFrameStepCount> steps_;
};

}  // namespace qlv::host
