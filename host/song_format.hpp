#pragma once
// The song file format of the host (docs/song-format.md) and the analysis of its charts.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/songs.hpp"

namespace qlv::host {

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

struct LoadedSong {
  Song song;
  SongTiming timing;
  std::vector<int> measures;  // the measures written in each chart, by chart
};

struct SongFileError {
  int line = 0;
  std::string what;
};

// Reads one song.ini; `group` and `folder` name where it lies ("Group", "Song").
std::optional<LoadedSong> ParseSongFile(std::string_view text, const std::string& group,
                                        const std::string& folder, SongFileError* error = nullptr);

// "dance-single" -> "StepsType_Dance_Single"; empty for a type the host does not know.
std::string EngineStepsType(std::string_view file_type);
// The columns of a steps type ("StepsType_Dance_Single" 4); 0 when unknown.
int ColumnsOf(std::string_view steps_type);

// The per-measure density and the step-technique counts of a chart. `measures` is how many
// measures the chart spans (0: up to the measure of its last note).
ChartAnalysis AnalyseChart(const Steps& steps, const SongTiming& timing, int measures = 0);

// Cues before each row of notes that follows at least `min_seconds` of silence.
std::vector<ColumnCue> ColumnCues(const Steps& steps, double min_seconds);

}  // namespace qlv::host
