#pragma once
// Where the music of the current song stands.

namespace qlv {

class SongPosition {
 public:
  virtual ~SongPosition() = default;
  // Seconds of song time; negative in the lead-in before beat 0.
  virtual double music_seconds() const = 0;
  // The beat at those seconds, by the current song's tempo.
  virtual double song_beat() const = 0;
};

}  // namespace qlv
