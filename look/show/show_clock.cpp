#include "look/show/show_clock.hpp"

#include <algorithm>

#include "look/show/show_rules.hpp"

namespace qlv::Show {
namespace {

constexpr double kStillAfter = 0.3;             // music seconds standing still this long: carry on
constexpr double kJumpBack = 0.05;              // beats the beat may go back without a jump
constexpr double kJumpAhead = 2;                // beats it may go ahead
constexpr double kSlowest = 0.5, kFastest = 8;  // beats per second

double Factor(bool half) {
  return half ? 0.5 : 1.0;
}

}  // namespace

bool ShowClock::Move(const Reading& reading, double dt) {
  double beat = reading.beat, bps = reading.bps;
  if (seconds_ != reading.seconds) {
    seconds_ = reading.seconds;
    still_ = 0;
  } else {
    still_ += dt;
  }
  if (ready_ && still_ > kStillAfter) {
    // The music's clock stands still (a pause, music stopped): the beat carries on. A stop in
    // the music holds the beat while its seconds go on, so it is no still clock.
    beat = beat_ + dt * bps_;
    bps = bps_;
  }
  bps = std::clamp(bps, kSlowest, kFastest);

  const bool jumped = !ready_ || beat < beat_ - kJumpBack || beat > beat_ + kJumpAhead;
  back_ = ready_ && beat < beat_ - kJumpBack;
  const double bpm = bps * 60;
  if (jumped) {
    half_ = bpm >= 150;
    base_ = 0;
  } else if (Floor(beat / 4) != Floor(beat_ / 4)) {
    // Half time changes only on a bar line, the light beat carrying on from where it was.
    bool half = half_;
    if (bpm < 140) half = false;
    if (bpm >= 160) half = true;
    if (half != half_) {
      const double line = 4.0 * static_cast<double>(Floor(beat / 4));
      base_ += line * (Factor(half_) - Factor(half));
      half_ = half;
    }
  }
  beat_ = beat;
  bps_ = bps;
  ready_ = true;
  light_ = beat * Factor(half_) + base_;
  return jumped;
}

}  // namespace qlv::Show
