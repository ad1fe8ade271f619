#pragma once
// The timing file beside a theme sound: its tempo changes, stops and offset, so that the
// music's seconds give its beat (docs/timing-format.md).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/music.hpp"
#include "platform/song_timing.hpp"

namespace qlv::Show {

struct TimingRecord {
  SongTiming timing;
  double shift = 0;  // seconds added to the music's time before looking up

  // The beat and tempo at a second of the music; before beat 0 the first tempo runs on
  // backwards, and a stop keeps its tempo while its beat stands.
  MusicTiming at(double seconds) const;
};

// The timing file of a music file: its path with the extension replaced by ".ke".
std::string TimingFilePath(std::string_view music_path);

// Reads a timing file's text; nothing when it has no tempo or its first tempo is not above 0.
// Items that are not "beat=value" are passed over and named in `problems`.
std::optional<TimingRecord> ParseTimingFile(std::string_view text,
                                            std::vector<std::string>* problems = nullptr);

}  // namespace qlv::Show
