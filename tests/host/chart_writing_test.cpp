/*
 * Checks that notes can be turned into chart text, put into a song file and read back unchanged.
 * NotesText writes the rows, WithChartNotes places them in the file's text, and ParseSongFile
 * reads the result; save_chart on the host's songs does the same for a file on disk. The first
 * tests work on strings alone. The later ones use a temporary song folder and check that a failed
 * save leaves the file as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/host.hpp"
#include "host/songs/song_format.hpp"
#include "tests/temp_folder.hpp"

namespace qlv::host {
namespace {

// 120 bpm, then 240 from beat 8, and a stop of half a second on beat 4; CRLF line ends.
const char* const kSong =
    "[Song]\r\n"
    "Title=Fixture\r\n"
    "MusicLength=30\r\n"
    "BPMs=0=120,8=240\r\n"
    "Stops=4=0.5\r\n"
    "\r\n"
    "# the only chart\r\n"
    "[Chart Hard]\r\n"
    "StepsType=dance-single\r\n"
    "Meter=9\r\n"
    "Notes=1000 0100 0010 0001,\r\n"
    "2000 0M00 3000 0000 0000 0000 0000 0001,\r\n"
    "0000 0000 0000 0000 4000 0000\r\n"
    "0000 0000 3000 0000 0000 0000;\r\n";

// Reads in binary mode so that the CRLF line ends survive on platforms that translate them; the
// byte comparisons need that.
std::string Text(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The types used here are 1 for a tap, 2 for a hold, 3 for a roll and 4 for a mine. A hold or roll
// also needs its end_second, which the caller sets.
Steps::Note Tap(double beat, int column, int type = 1) {
  Steps::Note n;
  n.beat = beat;
  n.column = column;
  n.type = type;
  return n;
}

TEST(ChartWriting, NotesAreWrittenOnTheFewestRowsEachMeasureNeeds) {
  const SongTiming timing;  // 120 bpm
  Steps::Note hold = Tap(1, 1, 2);
  // An end is kept in seconds while rows are counted in beats, so writing it needs the timing: at
  // 120 bpm a beat lasts 0.5 s and 1.5 s is beat 3.
  hold.end_second = 1.5;  // beat 3
  Steps::Note roll = Tap(0, 2, 3);
  roll.end_second = 1;  // beat 2
  struct Case {
    const char* what;
    std::vector<Steps::Note> notes;
    int columns;
    const char* text;
  };
  // A measure is four beats and takes the smallest row count on which its notes fall. Beat 1.5
  // needs eight rows and is row 3; beat 1/3 needs twelve and is row 1. A hold starts with 2, a
  // roll with 4, and both end with 3. Beat 5 lies in the second measure, so a silent one comes
  // first. A note in column 4 of a four-column chart is left out.
  for (const Case& c : std::vector<Case>{
           {"none: one silent measure", {}, 4, "\n0000\n0000\n0000\n0000"},
           {"eighths",
            {Tap(0, 0), Tap(1.5, 3)},
            4,
            "\n1000\n0000\n0000\n0001\n0000\n0000\n0000\n0000"},
           {"a hold to its end", {hold}, 4, "\n0000\n0200\n0000\n0300"},
           {"a roll and a mine", {roll, Tap(1, 0, 4)}, 3, "\n004\nM00\n003\n000"},
           {"a later measure", {Tap(5, 1)}, 4, "\n0000\n0000\n0000\n0000,\n0000\n0100\n0000\n0000"},
           {"a twelfth",
            {Tap(1.0 / 3, 0)},
            4,
            "\n0000\n1000\n0000\n0000\n0000\n0000\n0000\n0000\n0000\n0000\n0000\n0000"},
           {"a column the chart lacks", {Tap(0, 4)}, 4, "\n0000\n0000\n0000\n0000"},
       }) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(NotesText(c.notes, c.columns, timing), c.text);
  }
  EXPECT_EQ(FileStepsType("StepsType_Dance_Double"), "dance-double");
  EXPECT_EQ(EngineStepsType(FileStepsType("StepsType_Pump_Halfdouble")),
            "StepsType_Pump_Halfdouble");
  // A steps type without a name in the file format gives an empty string.
  EXPECT_EQ(FileStepsType("StepsType_Nope"), "");
}

TEST(ChartWriting, ChartsReadBackAsTheyWereWritten) {
  const std::optional<LoadedSong> read = ParseSongFile(kSong, "Group", "Fixture");
  ASSERT_TRUE(read);
  const Steps& chart = read->song.steps.front();
  // The song's own timing must be passed on, because the ends of holds are in seconds. The hold
  // from beat 4 to beat 5 ends at 3 s, after 2.5 s of beats and the half-second stop; under a
  // plain 120 bpm that would be written as beat 6.
  const std::optional<std::string> again = WithChartNotes(kSong, chart.steps_type, chart.difficulty,
                                                          NotesText(chart.notes, 4, read->timing));
  ASSERT_TRUE(again);
  const std::optional<LoadedSong> back = ParseSongFile(*again, "Group", "Fixture");
  ASSERT_TRUE(back);
  const std::vector<Steps::Note>& was = chart.notes;
  const std::vector<Steps::Note>& now = back->song.steps.front().notes;
  ASSERT_EQ(now.size(), was.size());
  for (std::size_t i = 0; i < was.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(now[i].beat, was[i].beat);
    EXPECT_EQ(now[i].column, was[i].column);
    EXPECT_EQ(now[i].type, was[i].type);
    // The end went from seconds to a row and back, so a tiny rounding difference is allowed.
    EXPECT_NEAR(now[i].end_second, was[i].end_second, 1e-9);
  }
}

TEST(ChartWriting, AChartIsReplacedOrAddedAndEveryOtherByteKept) {
  const std::string text = kSong;
  const std::string notes = "\n1111";
  struct Case {
    const char* what;
    const char* steps_type;
    const char* difficulty;
    bool written;
    const char* added;  // the section added at the end; empty: the chart's notes replaced
  };
  for (const Case& c : std::vector<Case>{
           {"the song's chart", "StepsType_Dance_Single", "Difficulty_Hard", true, ""},
           {"another difficulty", "StepsType_Dance_Single", "Difficulty_Easy", true,
            "\n[Chart Easy dance-single]\nStepsType=dance-single\nNotes=\n1111;\n"},
           {"another steps type", "StepsType_Dance_Double", "Difficulty_Hard", true,
            "\n[Chart Hard dance-double]\nStepsType=dance-double\nNotes=\n1111;\n"},
           {"a steps type the format lacks", "StepsType_Dance_Nope", "Difficulty_Hard", false, ""},
           {"a difficulty the format lacks", "StepsType_Dance_Single", "Difficulty_Hardest", false,
            ""},
       }) {
    SCOPED_TRACE(c.what);
    const std::optional<std::string> out = WithChartNotes(text, c.steps_type, c.difficulty, notes);
    ASSERT_EQ(out.has_value(), c.written);
    if (!out) continue;
    // An empty string marks the case where the existing notes are replaced; otherwise the old text
    // must be followed by exactly the new section.
    if (*c.added) {
      EXPECT_EQ(*out, text + c.added);
      continue;
    }
    // The 6 is the length of "Notes=". What lies between it and the first semicolon is exchanged,
    // while the text before it and the rest from the semicolon on stay, CRLF included.
    const std::size_t start = text.find("Notes=") + 6;
    EXPECT_EQ(*out, text.substr(0, start) + notes + text.substr(text.find(';')));
  }
  EXPECT_FALSE(WithChartNotes("[Song]\nTitle=No length\n", "StepsType_Dance_Single",
                              "Difficulty_Hard", notes))
      << "a file that does not read is left alone";
}

// Puts the fixture song into a temporary folder laid out as Songs/Group/Fixture and offers options
// that point a Host at it. The members are initialized before the constructor's body runs, so
// file_ is already known there.
class SavedChart : public ::testing::Test {
 protected:
  SavedChart() {
    std::filesystem::create_directories(file_.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a test builds its Host.
    std::ofstream(file_, std::ios::binary) << kSong;
  }
  HostOptions options() const {
    HostOptions o;
    o.songs_dir = (songs_.path() / "Songs").string();
    return o;
  }
  tests::TempFolder songs_{"qlv-chart-writing"};
  // Must stay below songs_, whose path it uses; members are initialized in the order they are
  // declared.
  std::filesystem::path file_ = songs_.path() / "Songs" / "Group" / "Fixture" / "song.ini";
};

TEST_F(SavedChart, ANewChartIsStoredInTheSongsFileAndListed) {
  Host host(options());
  const Song* song = host.songs.find("Group/Fixture");
  ASSERT_TRUE(song);
  const Steps* made = host.songs.save_chart(*song, "StepsType_Dance_Double", "Difficulty_Easy", {});
  ASSERT_TRUE(made);
  EXPECT_EQ(made->steps_type, "StepsType_Dance_Double");
  EXPECT_EQ(made->difficulty, "Difficulty_Easy");
  // The song has to be looked up again: saving leaves the earlier object with its one chart, and
  // the new chart is in the one found now.
  const Song* now = host.songs.find("Group/Fixture");
  ASSERT_TRUE(now);
  EXPECT_EQ(now->steps.size(), 2u);
  EXPECT_EQ(song->steps.size(), 1u) << "whoever holds the song as it was still reads it";
  EXPECT_EQ(Text(file_).substr(0, std::string(kSong).size()), kSong);
  for (const auto& entry : std::filesystem::directory_iterator(file_.parent_path()))
    EXPECT_EQ(entry.path().filename(), "song.ini") << "no temporary file is left";

  // The notes placed in it, saved over it.
  const Steps* saved =
      host.songs.save_chart(*now, made->steps_type, made->difficulty, {Tap(0, 7), Tap(2, 0)});
  ASSERT_TRUE(saved);
  // The notes are asked for explicitly before they are looked at. Column 7 is the last of the
  // eight in a double chart.
  host.songs.read_notes(*saved);
  ASSERT_EQ(saved->notes.size(), 2u);
  EXPECT_EQ(saved->notes[0].column, 7);
  EXPECT_DOUBLE_EQ(saved->notes[1].beat, 2);
  EXPECT_EQ(host.songs.find("Group/Fixture")->steps.size(), 2u) << "no third chart";
}

TEST_F(SavedChart, AFileThatNoLongerReadsIsNeverWrittenOver) {
  // The host must load the folder before the file is spoiled, otherwise there would be no song to
  // save a chart for.
  Host host(options());
  const Song* song = host.songs.find("Group/Fixture");
  ASSERT_TRUE(song);
  // The unknown section makes the whole file unreadable, although the chart above it is intact.
  const std::string broken = std::string(kSong) + "[Nonsense]\r\n";
  std::ofstream(file_, std::ios::binary | std::ios::trunc) << broken;
  EXPECT_FALSE(host.songs.save_chart(*song, "StepsType_Dance_Single", "Difficulty_Easy", {}));
  EXPECT_EQ(Text(file_), broken);
}

}  // namespace
}  // namespace qlv::host
