#pragma once
// The timing file beside a theme sound: its tempo changes, stops and offset turned into runs of
// the beat, so that the music's seconds give its beat (docs/timing-format.md).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/music.hpp"

namespace qlv::Show {

// One stretch of the music over which the beat moves at one rate.
struct TimingRun {
  double beat = 0;  // where it starts
  double time = 0;  // seconds into the music where it starts
  double pace = 2;  // beats per second
  double rate = 2;  // how fast the beat moves through it: pace, or 0 in a stop
  friend bool operator==(const TimingRun&, const TimingRun&) = default;
};

struct TimingRecord {
  std::vector<TimingRun> runs;  // in time order, never empty
  double shift = 0;             // seconds added to the music's time before looking up

  // The beat and tempo at a second of the music; before the first run the first tempo runs on
  // backwards.
  MusicTiming at(double seconds) const;
};

// The timing file of a music file: its path with the extension replaced by ".ke".
std::string TimingFilePath(std::string_view music_path);

// Reads a timing file's text; nothing when it has no tempo or its first tempo is not above 0.
// Items that are not "beat=value" are passed over and named in `problems`.
std::optional<TimingRecord> ParseTimingFile(std::string_view text,
                                            std::vector<std::string>* problems = nullptr);

}  // namespace qlv::Show
