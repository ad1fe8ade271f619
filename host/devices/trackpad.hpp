#pragma once
// The trackpad on the headless host: nothing ticks; every tick is recorded, stamped with the
// clock's time, for tests. The record has room for a fixed number of ticks, kept from the first,
// so recording never allocates; the count goes on past it.

#include <cstddef>
#include <vector>

#include "platform/clock.hpp"
#include "platform/trackpad.hpp"

namespace qlv::host {

class HostTrackpad : public Trackpad {
 public:
  static constexpr std::size_t kKept = 4096;
  struct Tick {
    double seconds = 0;
    double strength = 0;
  };

  explicit HostTrackpad(const Clock& clock) : clock_(clock) { ticks_.reserve(kKept); }

  void rumble_high(double strength) override {
    ++count_;
    if (ticks_.size() < kKept) ticks_.push_back({clock_.seconds(), strength});
  }

  // The first kKept ticks, in order, and how many there were in all.
  const std::vector<Tick>& ticks() const { return ticks_; }
  std::size_t count() const { return count_; }
  void clear() {
    ticks_.clear();
    count_ = 0;
  }

 private:
  const Clock& clock_;
  std::vector<Tick> ticks_;
  std::size_t count_ = 0;
};

}  // namespace qlv::host
