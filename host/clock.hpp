#pragma once
// A clock that moves only when told to.

#include "platform/clock.hpp"

namespace qlv::host {

class ManualClock : public Clock {
 public:
  double seconds() const override { return seconds_; }
  void advance(double seconds) { seconds_ += seconds; }
  void set(double seconds) { seconds_ = seconds; }

 private:
  double seconds_ = 0;
};

}  // namespace qlv::host
