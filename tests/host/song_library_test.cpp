/*
 * Runs the song library over real folders on disk and checks what the host then holds and logs.
 * SongFolderTest gives each of its tests a folder of its own; a test writes song files there, and
 * the Host made from options() reads them while it is being constructed. Files must therefore be
 * written before the Host is made, or be brought in afterwards by load() or add_song_text().
 * Results are read back through host.songs, host.game and host.log. The demo songs come from a
 * Host with default options, and one test hands its text straight to ParseSongFile, with no folder
 * or host between.
 */
#include <gtest/gtest.h>

#include "tests/temp_folder.hpp"

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "host/host.hpp"
#include "host/songs/song_format.hpp"

namespace qlv::host {
namespace {

TEST(SongLibrary, ReadsTheDemoSongsWithTheirLengthsAndCosts) {
  Host host;
  // A start on the demo songs must log nothing: a line of any level fails the test and shows its
  // text.
  for (const auto& l : host.log.lines()) ADD_FAILURE() << l.text;
  struct Case {
    const char* dir;
    double length;
    int cost;
    std::size_t charts;
  };
  const Case cases[] = {
      {"Quorlavine Demo/Night Drive", 95, 1, 3},    {"Quorlavine Demo/Paper Lanterns", 120, 1, 4},
      {"Quorlavine Demo/Long Way Home", 200, 2, 2}, {"Quorlavine Demo/Marathon Lights", 320, 3, 3},
      {"Ze Zav Oridov/Training1", 220, 2, 1},
  };
  // With the count equal and each dir below found, no demo song can be missing and none can be
  // extra.
  ASSERT_EQ(host.songs.songs().size(), std::size(cases));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    const Song* song = host.songs.find(c.dir);
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->music_length, c.length);
    // The cost in stages grows with the length: 95 and 120 s cost one, 200 and 220 s two, 320 s
    // three.
    EXPECT_EQ(host.game.stage_cost(*song), c.cost);
    EXPECT_EQ(song->steps.size(), c.charts);
    EXPECT_GT(song->first_second, 0);
    EXPECT_LT(song->last_second, song->music_length);
    for (const Steps& st : song->steps) {
      // No read_notes() comes before this: analysis() must answer for a chart nobody has played or
      // previewed yet.
      const ChartAnalysis* a = host.songs.analysis(st);
      ASSERT_NE(a, nullptr);
      EXPECT_GT(a->peak_nps, 0);
      EXPECT_GT(st.radar.taps_and_holds, 0);
    }
  }
}

// The folder itself appears with the first write(), since SetUp only clears it. A test that makes
// its Host first starts on a songs folder that is not there.
class SongFolderTest : public ::testing::Test {
 protected:
  // The running test's name is part of the path, so two tests of this fixture run side by side do
  // not delete each other's files. Clearing before the test as well as after it removes what a run
  // that was cut off left behind.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("qlv-songs-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Binary mode keeps the line ends exactly as the text gives them, which the carriage return
  // cases need. Writing the same song again replaces its whole text, and this is how a test
  // changes a song.
  void write(const std::string& song, const std::string& text) {
    std::filesystem::create_directories(dir_ / "Group" / song);
    std::ofstream(dir_ / "Group" / song / "song.ini", std::ios::binary) << text;
  }
  HostOptions options() const {
    HostOptions o;
    o.songs_dir = dir_.string();
    return o;
  }
  std::filesystem::path dir_;
};

// Two tempos (a measure lasts 2 s, then 1 s), an offset of 1 s, and one of each technique.
const char* const kFixture =
    "[Song]\r\n"
    "Title=Fixture\r\n"
    "MusicLength=30\r\n"
    "Offset=1\r\n"
    "BPMs=4=240,0=120\r\n"
    "\r\n"
    "[Chart Hard]\r\n"
    "StepsType=dance-single\r\n"
    "Meter=9\r\n"
    "Notes=1000 1000 0100 0010,\r\n"
    "1100 0011 0001 1000,\r\n"
    "2000 3000 0M00 1001,\r\n"
    "0100 0010 0010 0001 0001 1000 0100 4000\r\n"
    "0000 3000 0000 0000 0000 0000 0000 0000;\r\n";

// With the offset of 1 s, beat b below 4 falls at 1 + b/2 s and a later one at 3 + (b - 4)/4 s, so
// the four measures start at 1, 3, 4 and 5 s. The fixture lists its tempo changes out of order,
// beat 4 before beat 0, and they must still apply by beat.
TEST_F(SongFolderTest, ComputesTimesTotalsAndTheAnalysisOfAChart) {
  write("Fixture", kFixture);
  Host host(options());
  ASSERT_EQ(host.songs.songs().size(), 1u);
  const Song& song = *host.songs.songs()[0];
  EXPECT_EQ(song.dir, "Group/Fixture");
  EXPECT_EQ(song.title, "Fixture");
  EXPECT_EQ(song.display_bpm_low, 120);
  EXPECT_EQ(song.display_bpm_high, 240);
  EXPECT_DOUBLE_EQ(song.first_second, 1.0);
  EXPECT_DOUBLE_EQ(song.last_second, 1 + 2 + 10.25 * 0.25);  // the roll's end, beat 14.25
  ASSERT_EQ(song.steps.size(), 1u);
  const Steps& st = song.steps[0];
  EXPECT_EQ(st.steps_type, "StepsType_Dance_Single");
  EXPECT_EQ(st.difficulty, "Difficulty_Hard");
  EXPECT_EQ(st.meter, 9);
  EXPECT_EQ(st.radar.taps_and_holds, 18);  // by row: 21 notes, three of them in jumps
  EXPECT_EQ(st.radar.holds, 1);
  EXPECT_EQ(st.radar.rolls, 1);
  EXPECT_EQ(st.radar.mines, 1);
  EXPECT_EQ(st.timing_bpm_low, 120);
  EXPECT_EQ(st.timing_bpm_high, 240);

  const ChartAnalysis* a = host.songs.analysis(st);
  ASSERT_NE(a, nullptr);
  // Counted by row, as the radar is: the second measure has six notes in four rows. In the third,
  // the hold's start and the jump count, while the hold's end and the mine do not, which leaves 2.
  EXPECT_EQ(a->notes_per_measure, (std::vector<int>{4, 4, 2, 8}));
  // The rows of a measure over its length in seconds: 4 / 2 s = 2 for the first, then 4, 2 and 8
  // over 1 s each. The last is the peak.
  EXPECT_EQ(a->nps_per_measure, (std::vector<double>{2, 4, 2, 8}));
  EXPECT_EQ(a->peak_nps, 8);
  EXPECT_EQ(a->jacks, 2);
  EXPECT_EQ(a->brackets, 2);
  EXPECT_EQ(a->footswitches, 1);
  EXPECT_EQ(a->sideswitches, 1);
  EXPECT_EQ(a->crossovers, 2);

  // Rows after half a second of silence or more: 1.0 (after the song's start), 1.5, 2.0, 2.5,
  // 3.0 (the first jump) and 4.5 (the mine: the hold's end breaks no silence).
  auto cues = host.songs.column_cues(st, 0.5);
  ASSERT_EQ(cues.size(), 6u);
  // A cue spans the silence before its row: it starts at the row before, or at 0 for the first
  // row, and lasts until the notes it announces. Here that is 0 to 1.0 s.
  EXPECT_EQ(cues[0].start_time, 0);
  EXPECT_EQ(cues[0].duration, 1.0);
  EXPECT_EQ(cues[2].start_time, 1.5);
  ASSERT_EQ(cues[2].columns.size(), 1u);
  // Cue columns count from 1, so the row 0100 gives 2. The column of a parsed note counts from 0.
  EXPECT_EQ(cues[2].columns[0].col_num, 2);
  ASSERT_EQ(cues[4].columns.size(), 2u);
  EXPECT_EQ(cues[4].columns[1].col_num, 2);
  EXPECT_EQ(cues[5].start_time, 4.0);
  ASSERT_EQ(cues[5].columns.size(), 1u);
  EXPECT_EQ(cues[5].columns[0].col_num, 2);
  EXPECT_EQ(cues[5].columns[0].note_type, 4);
  // The longest silence in the chart is the 1 s before its first row, so a threshold of 2.5 s
  // leaves no cue.
  EXPECT_TRUE(host.songs.column_cues(st, 2.5).empty());
}

TEST_F(SongFolderTest, ThePicturesAreNamedOnlyWhenTheirFilesAreThere) {
  write("Pictures",
        "[Song]\nTitle=Pictures\nMusicLength=30\nBanner=bn.png\nBackground=bg.png\n"
        "Jacket=jk.png\nCDTitle=cd.png\n");
  // Two of the four named pictures are made. The background and the CD title have no file, so
  // their fields must come out empty while the song itself still loads.
  for (const char* file : {"jk.png", "bn.png"})
    std::ofstream(dir_ / "Group" / "Pictures" / file) << "picture";
  Host host(options());
  ASSERT_EQ(host.songs.songs().size(), 1u);
  const Song& song = *host.songs.songs()[0];
  EXPECT_TRUE(song.jacket.ends_with("/Group/Pictures/jk.png")) << song.jacket;
  EXPECT_TRUE(song.banner.ends_with("/Group/Pictures/bn.png")) << song.banner;
  EXPECT_EQ(song.background, "");
  EXPECT_EQ(song.cd_title, "");
}

TEST_F(SongFolderTest, ASongAddedLaterHasItsPicturesInItsFolderAndTheMissingOnesNamed) {
  // The host starts before the song's folder exists, so the song can reach the library only
  // through add_song_text() below.
  Host host(options());
  const std::string text =
      "[Song]\nTitle=Later\nMusicLength=30\nBanner=bn.png\nBackground=bg.png\n";
  write("Later", text);
  std::ofstream(dir_ / "Group" / "Later" / "bn.png") << "picture";
  // Only text, group and name are passed, so the pictures have to be looked for in the folder
  // those two names give, /Songs/Group/Later. That is why bn.png is written before this call.
  ASSERT_TRUE(host.songs.add_song_text(text, "Group", "Later"));
  const Song* song = host.songs.find("Group/Later");
  ASSERT_NE(song, nullptr);
  EXPECT_EQ(song->banner, "/Songs/Group/Later/bn.png");
  EXPECT_EQ(song->background, "");
  // A missing picture is a warning and the song stays; a fault in the song file is logged as an
  // error and the song is left out.
  EXPECT_TRUE(host.log.contains(LogLevel::Warn, "The song Group/Later names the picture bg.png"))
      << host.log.lines().size();
}

TEST_F(SongFolderTest, AFaultyFileIsSkippedWithItsFileAndLineInTheLog) {
  struct Case {
    const char* song;
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"Width", "[Song]\nMusicLength=10\n[Chart Easy]\nStepsType=dance-single\nNotes=1000,\n100;",
       "Width/song.ini line 6: a row of 3 columns"},
      {"Letter", "[Song]\nMusicLength=10\n[Chart Easy]\nStepsType=dance-single\nNotes=10X0;",
       "Letter/song.ini line 5: an unknown note \"X\""},
      {"Hold", "[Song]\nMusicLength=10\n[Chart Easy]\nStepsType=dance-single\nNotes=2000;",
       "Hold/song.ini line 5: a hold in column 1 never ends"},
      {"Open", "[Song]\nMusicLength=10\n[Chart Easy]\nStepsType=dance-single\nNotes=1000,\n",
       "Open/song.ini line 5: notes without their closing"},
      {"After",
       "[Song]\nMusicLength=10\n[Chart Easy]\nStepsType=dance-single\nNotes=1000\n0100\n; x\n",
       "After/song.ini line 7: text after the \";\""},
      {"Carriage",
       "[Song]\r\nMusicLength=10\r\n[Chart Easy]\r\nStepsType=dance-single\r\nNotes=\r\n1000\r\n"
       "0100\r\n,\r\n0010\r\n00100\r\n;\r\n",
       "Carriage/song.ini line 10: a row of 5 columns"},
      {"Later",
       "[Song]\nMusicLength=10\n[Chart Easy]\nStepsType=dance-single\nNotes=1000\n;\nBPMs=1\n",
       "Later/song.ini line 7: an unknown key \"BPMs\" in a chart"},
      {"Key", "[Song]\nMusicLenght=10\n", "Key/song.ini line 2: an unknown key"},
      {"Length", "[Song]\nTitle=x\n", "Length/song.ini line 2: no MusicLength"},
      {"Tempo", "[Song]\nMusicLength=10\nBPMs=0=-5\n", "Tempo/song.ini line 3: a BPM change"},
      {"Type", "[Song]\nMusicLength=10\n[Chart Easy]\nStepsType=dance-octuple\n",
       "Type/song.ini line 4: an unknown StepsType"},
      {"Level", "[Song]\nMusicLength=10\n[Chart Impossible]\n",
       "Level/song.ini line 3: an unknown difficulty"},
  };
  for (const Case& c : cases) write(c.song, c.text);
  // A good song beside the faulty ones shows that each fault costs its own song and no other.
  write("Good", kFixture);
  Host host(options());
  ASSERT_EQ(host.songs.songs().size(), 1u);
  EXPECT_EQ(host.songs.songs()[0]->dir, "Group/Good");
  for (const Case& c : cases) EXPECT_TRUE(host.log.contains(LogLevel::Error, c.expected)) << c.song;
}

// Notes written over many lines, with carriage returns, the ";" on a line of its own: every row
// where it was written, the chart's hash as the online boards know it, the lines after it read.
TEST(SongFile, NotesOverManyLinesReadAsWrittenWithTheirHash) {
  // The first measure has four rows, one beat apart; the second has two, so they lie two beats
  // apart, at beats 4 and 6. Blanks and the tab around a row do not count. The second chart
  // follows the closing ";" and has a key after its notes, so reading must go on properly past
  // both.
  const std::string text =
      "[Song]\r\nMusicLength=10\r\nBPMs=0=60\r\n[Chart Hard]\r\nStepsType=dance-single\r\n"
      "Notes=1000\r\n0110\r\n  0000\t\r\n0001\r\n,\r\n2000\r\n3000\r\n;\r\n"
      "[Chart Easy]\r\nStepsType=dance-single\r\nNotes=0001;\r\nMeter=3\r\n";
  SongFileError error;
  const std::optional<LoadedSong> loaded = ParseSongFile(text, "Group", "Rows", &error);
  ASSERT_TRUE(loaded) << error.line << ": " << error.what;
  ASSERT_EQ(loaded->song.steps.size(), 2u);
  const Steps& hard = loaded->song.steps[0];
  struct Note {
    double beat;
    int column, type;
    double end_second;
  };
  // A tap ends at its own second. The last entry is the hold (type 2) that starts at beat 4 and
  // ends with the "3" at beat 6, which is 6 s at this tempo.
  const Note expected[] = {{0, 0, 1, 0}, {1, 1, 1, 1}, {1, 2, 1, 1}, {3, 3, 1, 3}, {4, 0, 2, 6}};
  ASSERT_EQ(hard.notes.size(), std::size(expected));
  for (std::size_t i = 0; i < hard.notes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(hard.notes[i].beat, expected[i].beat);
    EXPECT_EQ(hard.notes[i].second, expected[i].beat);  // 60 bpm: a beat a second
    EXPECT_EQ(hard.notes[i].column, expected[i].column);
    EXPECT_EQ(hard.notes[i].type, expected[i].type);
    EXPECT_EQ(hard.notes[i].end_second, expected[i].end_second);
  }
  // The value is written out, not computed, so any change in how a chart is hashed fails here.
  EXPECT_EQ(hard.hash, "f3f2659a99509b70");
  // One count of measures per chart, in the order of steps; measures[0] below therefore goes with
  // the Hard chart.
  EXPECT_EQ(loaded->measures, (std::vector<int>{2, 1}));
  EXPECT_EQ(loaded->song.steps[1].meter, 3);
  const ChartAnalysis a = AnalyseChart(hard, loaded->timing, loaded->measures[0]);
  // The jump 0110 counts once, so the first measure has 3 rows with notes. At 60 bpm a measure
  // lasts 4 s, which gives 3 / 4 = 0.75 notes a second.
  EXPECT_EQ(a.notes_per_measure, (std::vector<int>{3, 1}));
  EXPECT_EQ(a.nps_per_measure, (std::vector<double>{0.75, 0.25}));
  EXPECT_EQ(a.peak_nps, 0.75);
  // A chart's hash counts each number's every byte, the high ones too.
  Steps far;
  far.notes = {{0, 700.25, 3, 1, 0}, {0, 1000.5, 0, 4, 0}};
  EXPECT_EQ(ChartHash(far), "e16871a852ceca58");
}

// Song folders and groups that are links: one inside the songs folder is read, one leading out
// of it is skipped and named in the log.
TEST_F(SongFolderTest, ALinkedSongFolderThatLeadsOutIsSkippedAndNamed) {
  write("Good", kFixture);
  const tests::TempFolder outside("qlv-songs-outside");
  std::filesystem::create_directories(outside.path() / "Away");
  std::ofstream(outside.path() / "Away" / "song.ini") << kFixture;
  std::filesystem::create_directory_symlink(outside.path() / "Away", dir_ / "Group" / "Away");
  std::filesystem::create_directory_symlink(dir_ / "Group" / "Good", dir_ / "Group" / "Again");
  // Here the whole group is a link. Followed, it would give a further song, Elsewhere/Away, so the
  // count of two below covers this case too.
  std::filesystem::create_directory_symlink(outside.path(), dir_ / "Elsewhere");
  Host host(options());
  ASSERT_EQ(host.songs.songs().size(), 2u);
  // "Again" is a link to "Good" yet counts as a song of its own under its own name. It comes first
  // though it was made later: the list goes by name.
  EXPECT_EQ(host.songs.songs()[0]->dir, "Group/Again");
  EXPECT_EQ(host.songs.songs()[1]->dir, "Group/Good");
  EXPECT_TRUE(host.log.contains(LogLevel::Error, "The song folder /Songs/Group/Away is a link"));
  EXPECT_TRUE(host.log.contains(LogLevel::Error, "The song group /Songs/Elsewhere is a link"));
  EXPECT_TRUE(host.songs.load_error("Group/Away"));
}

// A song being written in, or one set aside, lies in a hidden folder: neither it nor a hidden
// group is read as a song.
TEST_F(SongFolderTest, HiddenFoldersAreNeverSongs) {
  write("Good", kFixture);
  write(".Good.staging", kFixture);
  // The folder inside has an ordinary name and a song file that reads, so only the hidden group
  // above it can keep the song out.
  std::filesystem::create_directories(dir_ / ".Group" / "Song");
  std::ofstream(dir_ / ".Group" / "Song" / "song.ini") << kFixture;
  Host host(options());
  ASSERT_EQ(host.songs.songs().size(), 1u);
  EXPECT_EQ(host.songs.songs()[0]->dir, "Group/Good");
}

// The song's pictures are named only when their files are there; a name that leaves the song's
// folder is a fault of the file.
TEST_F(SongFolderTest, PicturesBesideTheSongIncludingItsJacket) {
  write("Pictured",
        "[Song]\nMusicLength=30\nBanner=banner.png\nJacket=jacket.png\nBackground=none.png\n");
  std::ofstream(dir_ / "Group" / "Pictured" / "banner.png") << "png";
  std::ofstream(dir_ / "Group" / "Pictured" / "jacket.png") << "png";
  // No such file is made: the name alone is the fault. Unlike the missing none.png above, which
  // only empties a field, it costs the whole song.
  write("Outside", "[Song]\nMusicLength=30\nJacket=../jacket.png\n");
  Host host(options());
  const Song* song = host.songs.find("Group/Pictured");
  ASSERT_NE(song, nullptr);
  EXPECT_EQ(song->jacket, "/Songs/Group/Pictured/jacket.png");
  EXPECT_EQ(song->banner, "/Songs/Group/Pictured/banner.png");
  EXPECT_EQ(song->background, "");
  EXPECT_EQ(host.songs.find("Group/Outside"), nullptr);
  EXPECT_TRUE(host.log.contains(LogLevel::Error, "Jacket must name a file in the song's folder"));
}

// Gives a song that differs from another only in its meter: the same meter gives the same text, a
// new one counts as a changed file. Its single measure holds four taps.
std::string OneChart(int meter) {
  return "[Song]\nMusicLength=30\n[Chart Easy]\nStepsType=dance-single\nMeter=" +
         std::to_string(meter) + "\nNotes=1000 0100 0010 0001;\n";
}

TEST_F(SongFolderTest, SongsAndChartsStayPutAcrossAdditionsAndReloads) {
  write("Kept", OneChart(3));
  write("Changed", OneChart(4));
  write("Removed", OneChart(5));
  Host host(options());
  ASSERT_EQ(host.songs.songs().size(), 3u);
  const Song* kept = host.songs.find("Group/Kept");
  const Song* changed = host.songs.find("Group/Changed");
  const Song* removed = host.songs.find("Group/Removed");
  ASSERT_TRUE(kept && changed && removed);
  // The game is given plain pointers into the library. They stay good only as long as the library
  // neither moves nor frees these songs, which the rest of the test checks.
  host.game.set_current_song(kept);
  host.game.set_current_steps(PlayerNumber::P1, &kept->steps[0]);
  host.game.set_current_steps(PlayerNumber::P2, &removed->steps[0]);

  // Songs arriving one by one, as a download brings them, move nothing.
  for (int i = 0; i < 200; ++i)
    ASSERT_TRUE(host.songs.add_song_text(OneChart(1 + i % 9), "Downloads", std::to_string(i)));
  // The 3 songs from the folder and the 200 added, enough to make a growing list move its storage
  // several times.
  EXPECT_EQ(host.songs.songs().size(), 203u);
  EXPECT_EQ(host.songs.find("Group/Kept"), kept);
  EXPECT_EQ(host.game.current_song()->title, "Kept");
  EXPECT_EQ(host.game.current_steps(PlayerNumber::P1)->meter, 3);

  write("Changed", OneChart(7));
  std::filesystem::remove_all(dir_ / "Group" / "Removed");
  write("New", OneChart(8));
  // The edits above are on disk only until this call. The old pointers are read after it, so songs
  // that were replaced or removed must be kept alive.
  host.songs.load();

  // The read-only list is what the folder holds now.
  std::vector<std::string> dirs;
  for (const Song* s : host.songs.songs()) dirs.push_back(s->dir);
  // The 200 downloads are gone as well: they were added from text and have no folder for the load
  // to find.
  EXPECT_EQ(dirs, (std::vector<std::string>{"Group/Changed", "Group/Kept", "Group/New"}));
  // A song whose file reads the same is the same song, charts, analysis and all.
  EXPECT_EQ(host.songs.find("Group/Kept"), kept);
  EXPECT_EQ(host.game.current_steps(PlayerNumber::P1), &kept->steps[0]);
  EXPECT_NE(host.songs.analysis(kept->steps[0]), nullptr);
  EXPECT_NE(host.songs.timing(*kept), nullptr);
  // A changed song is read again; whoever held the old one still reads it as it was.
  const Song* again = host.songs.find("Group/Changed");
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, changed);
  EXPECT_EQ(again->steps[0].meter, 7);
  EXPECT_EQ(changed->steps[0].meter, 4);
  // A song gone from the folder is no longer found, and a chart of it that is held stays whole.
  EXPECT_EQ(host.songs.find("Group/Removed"), nullptr);
  EXPECT_EQ(host.game.current_steps(PlayerNumber::P2)->meter, 5);
  EXPECT_EQ(host.game.current_steps(PlayerNumber::P2)->notes.size(), 4u);
  // The analysis outlives the song's place in the list, so a player can finish a chart whose
  // folder is gone.
  EXPECT_NE(host.songs.analysis(*host.game.current_steps(PlayerNumber::P2)), nullptr);
}

TEST_F(SongFolderTest, TheRevisionMovesOnWithEveryChangeOfTheListAndOnlyThen) {
  write("Kept", OneChart(3));
  Host host(options());
  const Song* kept = host.songs.find("Group/Kept");
  ASSERT_NE(kept, nullptr);
  struct Case {
    const char* what;
    std::function<void()> act;
    bool moves;
  };
  // The cases run in this order on one host, each on what the last one left. The one that uses
  // kept's chart comes before the reload, and clear() is last because it empties the list.
  const std::vector<Case> cases{
      {"a look-up", [&] { host.songs.find("Group/Kept"); }, false},
      {"a chart's notes and analysis read",
       [&] {
         host.songs.read_notes(kept->steps[0]);
         host.songs.analysis(kept->steps[0]);
       },
       false},
      {"a song read from its text",
       [&] { host.songs.add_song_text(OneChart(2), "Downloads", "One"); }, true},
      {"a song text that does not read",
       [&] {
         // The unknown note X makes the text fail to read, so nothing joins the list and the
         // revision must stay.
         host.songs.add_song_text(
             "[Song]\nMusicLength=10\n[Chart Easy]\nStepsType=dance-single\nNotes=10X0;",
             "Downloads", "Bad");
       },
       false},
      {"a song added", [&] { host.songs.add_song(Song{}); }, true},
      {"a reload", [&] { host.songs.reload(); }, true},
      {"a song written and loaded",
       [&] {
         write("New", OneChart(4));
         host.songs.load();
       },
       true},
      {"everything forgotten", [&] { host.songs.clear(); }, true},
  };
  for (const Case& c : cases) {
    // Taken afresh before each step, so a move made by an earlier case is not counted again. Only
    // a difference is asked for, not its size.
    const std::uint64_t before = host.songs.revision();
    c.act();
    EXPECT_EQ(host.songs.revision() != before, c.moves) << c.what;
  }
}

}  // namespace
}  // namespace qlv::host

namespace qlv::host {
namespace {

TEST_F(SongFolderTest, WhatTheEngineHearsOfASong) {
  write("Cued", OneChart(3));
  std::ofstream(dir_ / "Group" / "Cued" / "cues.txt", std::ios::binary)
      << "[Cued]\nkick: 9000 0000 | 5000\nsnare: 0000 9000\nhat: 0303\nenergy: 78\n";
  write("Plain", OneChart(3));
  Host host(options());
  const Song* cued = host.songs.find("Group/Cued");
  const Song* plain = host.songs.find("Group/Plain");
  ASSERT_NE(cued, nullptr);
  ASSERT_NE(plain, nullptr);
  // Its own track when it keeps one beside its song file.
  const LightCueTrack heard = host.songs.heard_cues(*cued);
  // Spaces and the bar sign only group the digits for a reader: "9000 0000 | 5000" becomes twelve
  // digits in a row.
  EXPECT_EQ(heard.kick, "900000005000");
  EXPECT_EQ(heard.snare, "00009000");
  EXPECT_EQ(heard.energy, "78");
  // Else a kick on each of its beats (30 s at 120 a minute), every bar's first the hardest.
  const LightCueTrack beats = host.songs.heard_cues(*plain);
  // 30 s at 120 beats a minute is 60 beats. Energy has one digit a beat and the kick four, so 240.
  ASSERT_EQ(beats.energy.size(), 60u);
  ASSERT_EQ(beats.kick.size(), 240u);
  // Twenty digits are five beats: 9 opens the bar, three beats of 7 follow, and the fifth beat
  // opens the next bar with 9 again.
  EXPECT_EQ(beats.kick.substr(0, 20), "90007000700070009000");
  EXPECT_EQ(beats.energy.find_first_not_of('5'), std::string::npos);
  // A song without music reports its song file as what plays.
  EXPECT_EQ(host.songs.music_path(*plain), "/Songs/Group/Plain/song.ini");
}

}  // namespace
}  // namespace qlv::host
