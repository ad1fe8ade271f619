#pragma once
// The song position effects on the beat clock follow. Each scene has its own (the host gives
// its screens' scenes the song position's beat); an object reads it through the scene it is
// attached to, and an object off screen stands at beat 0.

namespace qlv::scene {

class BeatSource {
 public:
  virtual ~BeatSource() = default;
  virtual double beat() const = 0;
  // The beat without the global offset applied; the same as beat() unless told apart.
  virtual double beat_no_offset() const { return beat(); }
};

}  // namespace qlv::scene
