#pragma once
// A computer's trackpad that can tick under the fingers. Whether and on which screens it ticks
// is the engine's own setting; the system only says when the music's highs land.

namespace qlv {

class Trackpad {
 public:
  virtual ~Trackpad() = default;
  // A tick for one of the music's highs, of that strength (0..1).
  virtual void rumble_high(double strength) = 0;
};

}  // namespace qlv
