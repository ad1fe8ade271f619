#pragma once
// The song file format of the host (docs/song-format.md) and the analysis of its charts.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/song_timing.hpp"
#include "platform/songs.hpp"

namespace qlv::host {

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
// "StepsType_Dance_Single" -> "dance-single"; empty for a type the host does not know.
std::string FileStepsType(std::string_view steps_type);

// The notes as a chart's Notes value (without its ";"): a measure of rows every four beats,
// each with as few rows as place all its notes (4, 8, 12, 16, 24, 32, 48, 64, 96 or 192), the
// ends of holds and rolls at the beat of their end second by `timing`.
std::string NotesText(const std::vector<Steps::Note>& notes, int columns, const SongTiming& timing);

// The song file's text with the first chart of that steps type and difficulty
// ("StepsType_Dance_Single", "Difficulty_Hard") holding `notes` (a Notes value): the value it
// has replaced, or, for a chart the song lacks, a chart section of its own added at the end.
// Every other byte stays as it was. Nothing for a text that does not read as a song file.
std::optional<std::string> WithChartNotes(std::string_view text, std::string_view steps_type,
                                          std::string_view difficulty, std::string_view notes);

// The chart's hash as the online boards know it: 16 hex digits of its steps type and notes.
std::string ChartHash(const Steps& steps);

// The per-measure density and the step-technique counts of a chart. `measures` is how many
// measures the chart spans (0: up to the measure of its last note).
ChartAnalysis AnalyseChart(const Steps& steps, const SongTiming& timing, int measures = 0);

// Cues before each row of notes that follows at least `min_seconds` of silence.
std::vector<ColumnCue> ColumnCues(const Steps& steps, double min_seconds);

}  // namespace qlv::host
