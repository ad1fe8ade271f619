// The song reader on any text, and the analysis of every chart it reads, as the song library
// does them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/songs/song_format.hpp"
#include "tests/fuzz/fuzz_check.hpp"

// Parses the input as one song file and, if it parses, checks each chart's measure count,
// analysis, column cues and notes. A refused text must come with a line of at least 1 and a
// reason, and the run ends there. The charts and their measure counts are parallel lists, so index
// c reads both, and their sizes are compared first.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  qlv::host::SongFileError error;
  auto loaded = qlv::host::ParseSongFile(text, "Group", "Song", &error);
  if (!loaded) {
    if (error.line < 1 || error.what.empty())
      FuzzCheckFailed("a refused song without where and why");
    return 0;
  }
  const qlv::Song& song = loaded->song;
  if (loaded->measures.size() != song.steps.size())
    FuzzCheckFailed("measures not counted per chart");
  for (std::size_t c = 0; c < song.steps.size(); ++c) {
    const qlv::Steps& steps = song.steps[c];
    if (steps.meter < 1) FuzzCheckFailed("a chart with a meter below 1");
    const int measures = loaded->measures[c];
    qlv::ChartAnalysis a = qlv::host::AnalyseChart(steps, loaded->timing, measures);
    if (a.notes_per_measure.size() != a.nps_per_measure.size())
      FuzzCheckFailed("notes and notes per second cover different measures");
    // The analysis may run past the counted measures but not stop short: a count of 4 needs at
    // least 4 entries.
    if (a.notes_per_measure.size() < static_cast<std::size_t>(measures))
      FuzzCheckFailed("the analysis covers fewer measures than the chart has");
    for (double nps : a.nps_per_measure)
      if (nps > a.peak_nps) FuzzCheckFailed("a measure above the peak");
    for (double seconds : {0.0, 0.5, 2.0}) {
      for (const qlv::ColumnCue& cue : qlv::host::ColumnCues(steps, seconds))
        if (cue.columns.empty() || cue.duration < seconds)
          FuzzCheckFailed("a cue without notes or silence");
    }
    for (const auto& note : steps.notes)
      if (note.column < 0 || note.column >= qlv::host::ColumnsOf(steps.steps_type))
        FuzzCheckFailed("a note outside the chart's columns");
  }
  // A time before the song and the length the file gives must convert to a beat and back; the
  // results are not compared.
  for (double second : {-1.0, 0.0, 1.0, song.music_length}) {
    double beat = loaded->timing.beat_of(second);
    (void)loaded->timing.second_of(beat);
  }
  return 0;
}
