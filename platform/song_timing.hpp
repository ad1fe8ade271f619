#pragma once
// The timing of a piece of music; songs and the theme's own sounds keep theirs in it.

#include <vector>

namespace qlv {

// Beats to seconds and back: tempo changes and stops by beat, and the second at which beat 0
// falls. The changes are laid out once as a table of segments, each with the second it starts
// at, so that a conversion is a binary search.
class SongTiming {
 public:
  struct Change {
    double beat = 0;
    double value = 0;  // a tempo in bpm, or a stop's length in seconds
  };
  // 120 bpm from beat 0, beat 0 at second 0.
  SongTiming();
  // Tempos (bpm > 0) and stops (seconds >= 0) in any order: by beat, the one written later wins
  // among tempos on one beat, and stops on one beat add up. The first tempo holds from beat 0;
  // without a tempo, 120 bpm.
  SongTiming(double offset, std::vector<Change> tempos, std::vector<Change> stops = {});

  // A note on a stop's beat sounds as the stop begins.
  double second_of(double beat) const;
  // The beat at a second: before beat 0 at the first tempo, during a stop the stop's beat.
  double beat_of(double second) const;
  // The tempo at a second: during a stop, the tempo the music goes on at.
  double bpm_of(double second) const;
  double lowest_bpm() const;
  double highest_bpm() const;
  double offset() const { return offset_; }

 private:
  struct Segment {
    double beat;    // where it starts
    double second;  // when it starts, before its stop
    double stop;    // seconds the music stays on its first beat
    double bpm;     // from its first beat on
  };
  double offset_ = 0;
  std::vector<Segment> segments_;  // by beat, the first at beat 0
};

}  // namespace qlv
