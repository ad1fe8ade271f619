#pragma once
// The music the engine plays: one piece at a time, a song, a song's preview or a theme sound.

#include <optional>
#include <string>

#include "platform/light_cues.hpp"

namespace qlv {

// Where a piece of music is by the engine's own timing of it.
struct MusicTiming {
  double beat = 0;
  double beats_per_second = 2;
};

// A part of a song's music, as song selection's preview plays it.
struct MusicPart {
  std::string path;  // empty: silence, which ends whatever played
  double start = 0, length = 0;
  double fade_in = 0, fade_out = 0;
  bool loop = false;
  double rate = 1;
};

class Music {
 public:
  virtual ~Music() = default;
  // The path of the music now playing; empty when nothing plays.
  virtual const std::string& path() const = 0;
  // Seconds into the music now playing, on the music's own clock: it stands still while the
  // music is held up (loading, paused) and goes back when the music loops.
  virtual double seconds() const = 0;
  // The beat by the engine's own timing of the music (a song or a song's preview); nothing for
  // music it keeps no timing for (a theme sound).
  virtual std::optional<MusicTiming> timing() const = 0;
  // Plays a music file from its start, in place of whatever played.
  virtual void play(const std::string& path) = 0;
  virtual void stop() = 0;
  // Whether the engine listens to the music now playing, hearing its kicks as it plays; an
  // engine that never listens keeps these stock answers.
  virtual bool hearing() const { return false; }
  // The strength (0..1) of the kick heard since the last ask, 0 for none.
  virtual double heard_kick() { return 0; }
  // The cue track of the song now playing once the engine has heard it (its index 0 the song's
  // beat 0); nothing before that, and always from an engine that does not listen.
  virtual const LightCueTrack* heard_cues() const { return nullptr; }
  // Dims the music to a volume from 0 (silent) to 1 (full) for that many seconds; then it is
  // heard in full again. A later dim replaces an earlier one.
  virtual void dim(double volume, double seconds) = 0;
  // Plays part of a music file in place of whatever played; an empty path only stops.
  virtual void play_part(const MusicPart& part) {
    if (part.path.empty())
      stop();
    else
      play(part.path);
  }
};

}  // namespace qlv
