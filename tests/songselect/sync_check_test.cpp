/*
 * The sync check is tested in three layers: the sentences shown for a chart's or a pack's reading,
 * the edit of a Pack.ini text, and the host's measurement that feeds both. The sentence tests fill
 * in readings by hand, so they need no host. The last test goes the whole way: StartPack queues a
 * pack's songs, update measures some of them per call, GetPack reports the counts, and ApplyPack
 * writes the agreed offset to the pack's Pack.ini.
 */
#include "songselect/sync_check.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/system.hpp"
#include "host/host.hpp"
#include "host/screens/screen.hpp"
#include "host/songs/sync_check.hpp"
#include "look/load_steps.hpp"
#include "players/load_steps.hpp"
#include "songselect/load_steps.hpp"
#include "tests/screen_harness.hpp"
#include "tests/songselect/song_select_screen_test.hpp"

namespace qlv {
namespace {

// A finished reading. The effective offset is passed in beside the bias and not worked out from
// it, so a case must give two numbers that belong together.
ChartSyncReading Done(double bias, const char* paradigm, const char* plays, double effective,
                      bool sure, double confidence, int beats) {
  ChartSyncReading r;
  r.State = "done";
  r.BiasMs = bias;
  r.Paradigm = paradigm;
  r.PackPlaysAs = plays;
  r.EffectiveMs = effective;
  r.Sure = sure;
  r.Confidence = confidence;
  r.Beats = beats;
  return r;
}

TEST(SyncCheckSentences, ChartReadings) {
  struct Case {
    const char* what;
    std::optional<ChartSyncReading> r;
    std::string reading, verdict;
  };
  // Only State is set on these two; the remaining fields keep their defaults, and the sentences
  // must not show them.
  ChartSyncReading failed;
  failed.State = "failed";
  ChartSyncReading measuring;
  measuring.State = "measuring";
  // A negative effective offset reads as late and a positive one as early: -12.6 becomes "about 13
  // ms late". 0.4 is still on time, 4.0 no longer. The confidence is shown as a whole percentage,
  // 0.875 as 88%. An unsure reading keeps its full verdict behind the warning. A reading marked
  // done but with nan offsets and no beats gets the same sentences as a failed one.
  for (const Case& c : {
           Case{"ITG on time", Done(9.3, "itg", "itg", 0.2, true, 0.875, 212),
                "Reads +9.3 ms · 88% sure · 212 beats",
                "This chart reads as synced for ITG (+9 ms). Its pack plays it as ITG: on time."},
           Case{"late", Done(-3.6, "null", "itg", -12.6, true, 0.6, 64),
                "Reads -3.6 ms · 60% sure · 64 beats",
                "This chart reads as synced to the music (null). Its pack plays it as ITG: notes "
                "about 13 ms late."},
           Case{"four is no longer on time", Done(4.0, "neither", "null", 4.0, true, 0.5, 40),
                "Reads +4.0 ms · 50% sure · 40 beats",
                "This chart reads as synced neither null nor ITG. Its pack plays it as null: "
                "notes about 4 ms early."},
           Case{"not sure", Done(0.4, "null", "null", 0.4, false, 0.2, 12),
                "Reads +0.4 ms · 20% sure · 12 beats",
                "Not sure: its beats don't stand out clearly in the music. This chart reads as "
                "synced to the music (null). Its pack plays it as null: on time."},
           Case{"no beats reads as unread, never nan",
                Done(std::nan(""), "null", "null", std::nan(""), true, 0.9, 0), "",
                "This song's music couldn't be read."},
           Case{"failed", failed, "", "This song's music couldn't be read."},
           Case{"measuring", measuring, "", "Measuring… (it waits while a song is played)"},
           Case{"nothing asked", std::nullopt, "", ""},
       }) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ChartReadingLine(c.r), c.reading);
    EXPECT_EQ(ChartVerdict(c.r), c.verdict);
  }
}

TEST(SyncCheckSentences, PackReadings) {
  struct Case {
    const char* what;
    PackSyncReading r;
    std::string reading, verdict;
    bool writable;
  };
  // The counts for null, ITG, neither and not sure are shown even at zero, the unreadable one only
  // when there are some. While songs are waiting there is no verdict yet. The library case
  // suggests NULL against a current ITG, just as the writable case does, yet stays unwritable
  // because the library sets that pack's sync.
  for (const Case& c : {
           Case{"checking",
                {.Songs = 10, .Measured = 3, .Waiting = 7, .Null = 2, .Itg = 1, .Current = "ITG"},
                "Checking… 3 of 10 read · Null 2 · ITG 1 · neither 0 · not sure 0",
                "",
                false},
           Case{"null played as ITG without a Pack.ini",
                {.Songs = 4, .Measured = 4, .Null = 4, .Suggest = "NULL", .Current = "ITG"},
                "Null 4 · ITG 0 · neither 0 · not sure 0",
                "Its songs are synced null (to the music); it plays them as ITG (+9 ms) (it has "
                "no Pack.ini, so the machine's default applies).",
                true},
           Case{"already so",
                {.Songs = 2,
                .Measured = 2,
                .Itg = 2,
                .Suggest = "ITG",
                .Current = "ITG",
                .HasPackIni = true},
                "Null 0 · ITG 2 · neither 0 · not sure 0",
                "Its songs are synced ITG (+9 ms), and its Pack.ini says so.",
                false},
           Case{"disagreeing, with an unreadable song",
                {.Songs = 3, .Measured = 2, .Failed = 1, .Null = 1, .Itg = 1, .Current = "ITG"},
                "Null 1 · ITG 1 · neither 0 · not sure 0 · unreadable 1",
                "Its songs don't agree on one sync, or too few read clearly: nothing to change.",
                false},
           Case{"library",
                {.Library = true,
                .Songs = 1,
                .Measured = 1,
                .Null = 1,
                .Suggest = "NULL",
                .Current = "ITG"},
                "Null 1 · ITG 0 · neither 0 · not sure 0",
                "This pack comes from the Quorlavine library, which sets its sync.",
                false},
       }) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PackReadingLine(c.r), c.reading);
    EXPECT_EQ(PackVerdict(c.r), c.verdict);
    // Of these cases only one may be written: its songs are all read, they agree on a sync, and
    // that sync differs from the one the pack plays now.
    EXPECT_EQ(PackWritable(c.r), c.writable);
  }
  EXPECT_EQ(PackSubject("Demo", PackSyncReading{.Songs = 1}), "Demo · 1 song");
  EXPECT_EQ(PackSubject("Demo", PackSyncReading{.Songs = 3}), "Demo · 3 songs");
  EXPECT_EQ(WrittenSentence({true, ""}, "NULL"), "Written: its Pack.ini now says SyncOffset=NULL.");
  EXPECT_EQ(WrittenSentence({false, "Unreadable"}, "ITG"),
            "Its Pack.ini couldn't be read, so nothing changed.");
  // A reason without a sentence of its own gives an empty text, so the raw word never reaches the
  // screen.
  EXPECT_EQ(WrittenSentence({false, "Whatever"}, "ITG"), "");
}

TEST(SyncCheckPackIni, TheSyncOffsetIsSetAndEveryOtherLineKept) {
  // An existing SyncOffset line is replaced where it stands, with the lines around it untouched.
  EXPECT_EQ(host::WithSyncOffset("[Group]\nVersion=1\nSyncOffset=ITG\nDisplayTitle=X\n", "NULL"),
            "[Group]\nVersion=1\nSyncOffset=NULL\nDisplayTitle=X\n");
  // Without such a line, a new one goes directly under [Group] and takes over the file's \r\n
  // endings.
  EXPECT_EQ(host::WithSyncOffset("[Group]\r\nVersion=1\r\n", "ITG"),
            "[Group]\r\nSyncOffset=ITG\r\nVersion=1\r\n");
  // An empty text gets the section header as well.
  EXPECT_EQ(host::WithSyncOffset("", "NULL"), "[Group]\nSyncOffset=NULL\n");
}

// The host's measurement over songs given in memory, their sync.txt files in the songs folder.
struct SyncCheckTest : tests::SongSelectScreenTest {};

TEST_F(SyncCheckTest, APacksReadingFillsInAndItsAgreedSyncIsWritten) {
  host.sync_check.set_songs_folder("/Save/SyncSongs");
  for (int i = 0; i < 5; ++i) {
    Song song;
    song.group = "Pack";
    song.title = "Song " + std::to_string(i);
    song.dir = "Pack/" + song.title;
    // Passed without a move, since song.dir is needed for the path just below.
    host.songs.add_song(song);
    ASSERT_TRUE(host.files.write("/Save/SyncSongs/" + song.dir + "/sync.txt",
                                 "bias 0.5\nconfidence 0.9\nbeats 120\n"));
  }
  host.sync_check.StartPack("Pack");
  // False means that no song is being played, so this call may measure, but no more than kPerFrame
  // songs.
  host.sync_check.update(false);
  auto reading = host.sync_check.GetPack("Pack");
  ASSERT_TRUE(reading);
  EXPECT_EQ(reading->Measured, host::HostSyncCheck::kPerFrame);
  EXPECT_EQ(reading->Waiting, 5 - host::HostSyncCheck::kPerFrame);
  host.sync_check.update(true);  // a song is played: nothing measured
  EXPECT_EQ(host.sync_check.GetPack("Pack")->Waiting, 5 - host::HostSyncCheck::kPerFrame);
  // This second measuring call has to finish the pack, so the test holds only for a kPerFrame from
  // 3 to 5. With 3, the first call leaves two songs and this one reads them.
  host.sync_check.update(false);
  reading = host.sync_check.GetPack("Pack");
  EXPECT_EQ(reading->Null, 5);
  EXPECT_EQ(reading->Suggest, "NULL");
  // There is no Pack.ini yet, so the pack counts as ITG by default although its songs read as
  // null.
  EXPECT_EQ(reading->Current, "ITG");
  EXPECT_FALSE(reading->HasPackIni);
  EXPECT_TRUE(host.sync_check.ApplyPack("Pack").ok);
  EXPECT_EQ(host.files.read("/Save/SyncSongs/Pack/Pack.ini").value_or(""),
            "[Group]\nSyncOffset=NULL\n");
  // The new offset shows at once, without another update.
  EXPECT_EQ(host.sync_check.GetPack("Pack")->Current, "NULL");
  // Applying again is refused, because the suggestion and the current offset are now the same.
  EXPECT_EQ(host.sync_check.ApplyPack("Pack").why, "AlreadySo");
  // A Pack.ini that cannot be read is never written over.
  ASSERT_TRUE(
      host.files.write("/Save/SyncSongs/Pack/Pack.ini", std::string("SyncOffset=\0ITG", 15)));
  EXPECT_EQ(host.sync_check.ApplyPack("Pack").why, "Unreadable");
  // Eleven characters, one null byte and three letters make 15. The length is given explicitly
  // when writing, as the text would otherwise end at the null byte; the same size afterwards shows
  // the file was left alone.
  EXPECT_EQ(host.files.read("/Save/SyncSongs/Pack/Pack.ini")->size(), 15u);
}

}  // namespace
}  // namespace qlv
