#pragma once
// The light show's clock: the music's beat as read each update, carried on at its tempo while
// the music's seconds stand still, the tempo held between 0.5 and 8 beats a second, jumps told
// apart from the beat moving on, and the light beat, which runs at half time for fast music,
// changes speed only on a bar line and never jumps at a tempo change.

#include <optional>

namespace qlv::Show {

class ShowClock {
 public:
  // Where the music is by whatever the show follows this update.
  struct Reading {
    double seconds = 0;  // the music's own seconds
    double beat = 0;
    double bps = 2;
  };

  // Moves the clock on to a reading, `dt` seconds after the last; true when the beat jumped
  // (the first update, new music, the music going back or skipping ahead).
  bool Move(const Reading& reading, double dt);

  double beat() const { return beat_; }
  double bps() const { return bps_; }
  double light() const { return light_; }
  bool half() const { return half_; }
  // The beat went back in the last move (a pass through the music).
  bool back() const { return back_; }

 private:
  double beat_ = 0, bps_ = 2, light_ = 0, base_ = 0;
  bool half_ = false, ready_ = false, back_ = false;
  std::optional<double> seconds_;  // the music's seconds at the last move
  double still_ = 0;               // seconds for which they have not moved
};

}  // namespace qlv::Show
