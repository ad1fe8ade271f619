#pragma once
// The game clock.

namespace qlv {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual double seconds() const = 0;  // since program start, one reading per frame
};

}  // namespace qlv
