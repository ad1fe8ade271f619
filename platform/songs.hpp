#pragma once
// Songs, charts and courses, and the engine's cached per-chart analysis.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/text.hpp"

namespace qlv {

// The chart totals the engine keeps per chart (radar categories).
struct RadarValues {
  double taps_and_holds = 0;  // taps and hold heads
  double holds = 0;
  double rolls = 0;
  double mines = 0;
  double jumps = 0;  // rows of two notes or more
  double hands = 0;  // rows of three notes or more
};

// The engine's cached analysis of one chart.
struct ChartAnalysis {
  std::vector<int> notes_per_measure;   // measure 0 first
  std::vector<double> nps_per_measure;  // notes per second in each measure
  double peak_nps = 0;
  int crossovers = 0, footswitches = 0, sideswitches = 0, jacks = 0, brackets = 0;
};

struct ColumnCueColumn {
  int col_num = 0;    // the column as the engine numbers it
  int note_type = 0;  // 4 is the mine type
};

struct ColumnCue {
  double start_time = 0;  // song seconds
  double duration = 0;
  std::vector<ColumnCueColumn> columns;
};

struct Steps {
  Text steps_type = Text::Shared(DefaultType());
  Text difficulty = Text::Shared(DefaultDifficulty());
  int meter = 1;
  Text description, author_credit, chart_name;
  RadarValues radar;
  // Display BPMs as the chart declares them; the actual tempo range from its timing.
  double display_bpm_low = 0, display_bpm_high = 0;
  std::optional<double> timing_bpm_low, timing_bpm_high;
  // The notes by row: each note is {second, column, type} (type 1 tap, 2 hold head, 3 roll head,
  // 4 mine); holds carry their end second.
  struct Note {
    double second = 0;
    double beat = 0;
    int column = 0;
    int type = 1;
    double end_second = 0;
  };
  std::vector<Note> notes;
  // The chart's hash as the online boards know it: hex digits of the steps type and the notes,
  // kept inside the record.
  ShortText hash;

 private:
  // A new chart's steps type and difficulty, kept once for the program's life.
  static const std::string& DefaultType() {
    static const std::string type = "StepsType_Dance_Single";
    return type;
  }
  static const std::string& DefaultDifficulty() {
    static const std::string difficulty = "Difficulty_Medium";
    return difficulty;
  }
};

struct Song {
  Text dir;  // "Group/Title", relative to the songs folder
  Text group;
  Text title;
  Text subtitle;
  // The titles in Latin letters, for a song titled in another script; empty when the same.
  Text title_translit, subtitle_translit;
  Text artist;
  Text genre;
  Text music;  // the music file's path; empty when the song has none
  std::optional<double> sample_start, sample_length;  // the preview's part of the music
  // Listed from the online library: the files download when the song is played.
  bool remote = false;
  double music_length = 0;  // seconds of music
  double first_second = 0;
  double last_second = 0;  // the time of the last note
  double display_bpm_low = 0, display_bpm_high = 0;
  bool locked_disabled = false;
  // The song cache's paths of the banner, the CD title, the background picture and the jacket
  // (the song's square cover art), each only when its file is there.
  Text banner, cd_title, background, jacket;
  // The picture that stands for the song on a card: its jacket, else its banner, else its
  // background; null when it has none.
  const Text* cover() const {
    for (const Text* picture : {&jacket, &banner, &background})
      if (!picture->empty()) return picture;
    return nullptr;
  }
  std::vector<Steps> steps;

  // The title and subtitle as shown, one blank between them when there is a subtitle.
  std::string display_full_title() const { return Joined(title, subtitle); }
  std::string translit_full_title() const {
    return Joined(title_translit.empty() ? title : title_translit,
                  subtitle_translit.empty() ? subtitle : subtitle_translit);
  }

 private:
  static std::string Joined(const std::string& a, const std::string& b) {
    return b.empty() ? a : a + " " + b;
  }
};

struct TrailEntry {
  const Song* song = nullptr;
  const Steps* steps = nullptr;  // null for a generated (random) entry
};

// A course as the engine knows it, beside the songs it plays.
struct Course {
  std::string name;   // "Group/Name": its file among the song folders
  std::string title;  // the full display title
  std::string scripter, description;
  // "CourseType_Nonstop" (a marathon), "CourseType_Survival" (against the clock),
  // "CourseType_Endless" (random songs without end).
  std::string type = "CourseType_Nonstop";
  bool auto_generated = false;  // made by the engine from a group's songs
  // In a Survival course, the seconds each entry adds to the clock as its song starts, one per
  // entry in order (an entry past the list adds none).
  std::vector<double> gain_seconds;
  // The stages the course is counted as before a trail is made of it (its entries); 0 unknown.
  int estimated_stages = 0;
};

// A course as one player plays it: its songs in order, each with the player's chart.
struct Trail {
  std::vector<TrailEntry> entries;
  RadarValues radar;                             // all charts together
  std::string difficulty = "Difficulty_Medium";  // as a chart's: the one the player chose
  int meter = 0;                                 // its charts' meters' mean, rounded
};

// The courses the engine knows, by name.
class CourseLibrary {
 public:
  virtual ~CourseLibrary() = default;
  // The course of that name ("Group/Name"); null for none.
  virtual const Course* find_course(const std::string& name) const = 0;
  // Every course, those made from a group's songs among them, in the engine's order.
  virtual std::vector<const Course*> all_courses() const = 0;
  // Whether every song of the course has a chart of the steps type ("StepsType_Dance_Single").
  virtual bool playable_in(const Course& course, const std::string& steps_type) const = 0;
  // The engine's lock test: 0 when every song of the course is on the machine and available to
  // whoever plays here, else the lock's reason flags; nothing from an engine without the test.
  virtual std::optional<int> lock_reason(const Course& course) const = 0;
};

class SongLibrary {
 public:
  virtual ~SongLibrary() = default;
  // The songs in the library's order. A song, and each of its charts, stays where it is for the
  // library's life: songs added or read again later move none of them (the list itself changes).
  virtual const std::vector<const Song*>& songs() const = 0;
  // A count that moves on whenever the list changes (songs added, removed or read again) and
  // only then: what is made of the list may be kept while it stays the same.
  virtual std::uint64_t revision() const = 0;
  virtual const Song* find(const std::string& dir) const = 0;
  // Reads one song again from its folder ("Group/Title"), as its files changed; false when it
  // no longer reads (or the library cannot).
  virtual bool reread(const std::string& dir) {
    (void)dir;
    return false;
  }
  // Reads the songs folder again for song folders added since it was last read; false when the
  // library cannot. Songs already read stay where they are.
  virtual bool read_new_songs() { return false; }
  // The cached analysis; nothing for a chart the engine could not analyse.
  virtual const ChartAnalysis* analysis(const Steps& steps) const = 0;
  // Column cues: unpacks the notes, costly. Gaps shorter than min_seconds earn no cue.
  virtual std::vector<ColumnCue> column_cues(const Steps& steps, double min_seconds) const = 0;
  // The second of song time at which a beat falls by the chart's timing; a chart without timing
  // of its own (or none given) follows its song's. Beat 0 may fall before or after second 0.
  virtual double second_of_beat(const Song& song, const Steps* steps, double beat) const = 0;
  // The sync offset of a song group (its pack's), in seconds; the usual offset without one.
  virtual double group_sync_offset(const std::string& /*group*/) const { return kUsualGroupOffset; }
  // The engine's unlock state of a song: locked until unlocked, and always so when its chart
  // file marks it as not selectable. An engine without unlocks has only the mark.
  virtual bool is_locked(const Song& song) const { return song.locked_disabled; }
  // Optional: the SHA-1 of the song's file (the file that holds its charts) in lower-case
  // hexadecimal, as the session service names songs; nothing where it can't be read.
  virtual std::optional<std::string> song_file_sha1(const Song& /*song*/) const {
    return std::nullopt;
  }
  static constexpr double kUsualGroupOffset = -0.009;
};

}  // namespace qlv
