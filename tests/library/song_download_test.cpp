// The song download screen over a library service the test sets: every line drawn from the
// record at each poll, the bar's share, the retry offered once a problem showed, Back cancelling
// the download and leaving for song selection, and the way on to gameplay once everything is
// here; and the plain screen's own lines and ways.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "library/context.hpp"
#include "library/fallback/song_download.hpp"
#include "library/song_download.hpp"
#include "platform/library.hpp"
#include "scene/text.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"

namespace qlv::tests {
namespace {

// The record the screen polls, as a test sets it, and the calls it got.
struct DownloadRecordFake : LibraryService {
  // GetDownload hands out a copy, so a field changed here reaches the screen at its next poll and
  // not at once. That is why the tests let time run between setting the record and reading a line.
  LibraryDownload download;
  int cancels = 0, retries = 0;
  std::optional<std::string> OnDevice(std::int64_t) const override { return std::nullopt; }
  std::string GetDownloads() const override { return "on_play"; }
  void SetDownloads(const std::string&) override {}
  void SetInstalled(std::int64_t, bool) override {}
  bool IsWhole(std::int64_t) const override { return false; }
  void SetWhole(std::int64_t, bool) override {}
  void Sync() override {}
  void Stop() override {}
  LibraryState GetState() const override { return {}; }
  std::string GetStatusText() const override { return ""; }
  LibraryDownload GetDownload() const override { return download; }
  // Cancelling is counted and the record is left alone, so a finished download still reads as
  // finished after Back.
  void CancelDownload() override { ++cancels; }
  void RetryDownload() override {
    ++retries;
    download.Problem.clear();
  }
};

// Base classes are constructed in the order they are listed. Holding the fake in a base ahead of
// ScreenTest means it exists before the harness starts and outlives it; as a plain member of the
// fixture it would be built after the harness and destroyed before it.
struct DownloadRecordHolder {
  DownloadRecordFake fake;
};

class SongDownloadScreenTest : public DownloadRecordHolder, public ScreenTest {
 public:
  SongDownloadScreenTest()
      : ScreenTest({.screen = library::kSongDownloadScreen,
                    .joined = {P1},
                    .services = [this](ServiceSwaps& s) { s.library = &fake; }}) {}
  std::string line(const char* name) {
    return find<scene::Text>(std::string("SongDownload/") + name).text();
  }
  std::string heading() { return find<scene::Text>("SongDownload/Heading/Text").text(); }
  // Leaving for that screen, or there already.
  bool headed_for(const std::string& screen) {
    // Accepts both states because the change of screen may or may not be complete when a run ends.
    // An empty leaving_for never equals the wrapped name.
    return host.screens.leaving_for() == std::optional<std::string>(screen) ||
           top_screen() == screen;
  }
};

// Bytes decide the share when their total is known (50 of 200 gives 0.25); with no byte total the
// items do (1 of 4 gives 0.25). The result stays within 0 and 1: 300 of 200 gives 1, -5 of 100
// gives 0, and an empty record gives 0.
TEST(SongDownloadWords, FractionHeadingAndPlainSizes) {
  const struct {
    std::int64_t bytes, total;
    int done, items;
    double fraction;
  } fractions[] = {{50, 200, 0, 0, 0.25}, {0, 0, 0, 0, 0}, {300, 200, 0, 0, 1},
                   {0, 0, 1, 4, 0.25},    {0, 0, 3, 0, 1}, {-5, 100, 0, 0, 0}};
  for (const auto& c : fractions) {
    LibraryDownload d;
    d.Bytes = c.bytes;
    d.TotalBytes = c.total;
    d.Done = c.done;
    d.Total = c.items;
    EXPECT_DOUBLE_EQ(library::DownloadFraction(d), c.fraction) << c.bytes << "/" << c.total;
  }
  LibraryDownload d;
  EXPECT_EQ(library::DownloadHeading(d), "Downloading the song");
  d.Songs = 1;
  EXPECT_EQ(library::DownloadHeading(d), "Downloading the song");
  d.Songs = 3;
  EXPECT_EQ(library::DownloadHeading(d), "Downloading 3 songs");
  // Kilobytes round up to whole numbers, so 1 byte is 1 KB and 1025 bytes are 2 KB. One byte short
  // of a megabyte still reads 1024 KB; from 1048576 on the text has megabytes with one decimal.
  const struct {
    std::int64_t bytes;
    const char* text;
  } sizes[] = {{0, "0 KB"},          {1, "1 KB"},         {1024, "1 KB"},     {1025, "2 KB"},
               {1048575, "1024 KB"}, {1048576, "1.0 MB"}, {1572864, "1.5 MB"}};
  for (const auto& c : sizes) EXPECT_EQ(library::PlainSize(c.bytes), c.text) << c.bytes;
  d = {};
  d.Bytes = 2048;
  d.TotalBytes = 3 * 1048576;
  EXPECT_EQ(library::PlainDownloadStatus(d), "2 KB of 3.0 MB   Back: return");
  d.Problem = "The server answered 403.";
  EXPECT_EQ(library::PlainDownloadStatus(d),
            "Couldn't download it: The server answered 403.   Start: try again   Back: return");
}

TEST_F(SongDownloadScreenTest, ProgressProblemRetryAndTheHelpThatStays) {
  fake.download.Song = "Night Drive";
  fake.download.Bytes = 512;
  fake.download.TotalBytes = 2048;
  run_for(0.2);
  EXPECT_EQ(heading(), "Downloading the song");
  EXPECT_EQ(line("Song"), "Night Drive");
  // The full screen counts small sizes in bytes, where PlainSize would give 1 KB for the same 512.
  EXPECT_EQ(line("Size"), "512 B of 2.0 KB");
  EXPECT_EQ(line("Status"), "");
  EXPECT_EQ(line("Help"), "It stays on this device after this.   ·   Back: choose another song");
  EXPECT_NEAR(find("SongDownload/Bar/Fill").final_state().width /
                  find("SongDownload/Bar/Track").final_state().width,
              0.25, 1e-9);

  // Start while all is well does nothing.
  host.screens.press(P1, "Start");
  // The count is read straight after the press, with no time run, so the button is handled at
  // once.
  EXPECT_EQ(fake.retries, 0);

  fake.download.Songs = 2;
  fake.download.Problem = "The download was cut short.";
  run_for(0.2);
  EXPECT_EQ(heading(), "Downloading 2 songs");
  EXPECT_EQ(line("Status"), "Couldn't download it: The download was cut short.");
  EXPECT_EQ(line("Help"), "Start: try again   ·   Back: choose another song");
  host.screens.press(P1, "Start");
  EXPECT_EQ(fake.retries, 1);
  run_for(0.2);
  // Well again: the status empties, the help keeps the retry.
  EXPECT_EQ(line("Status"), "");
  EXPECT_EQ(line("Help"), "Start: try again   ·   Back: choose another song");
  EXPECT_EQ(top_screen(), library::kSongDownloadScreen);
}

TEST_F(SongDownloadScreenTest, FinishedShowsReadyThenGoesOnToTheGameplayComing) {
  // The screen that was coming, a plain one here.
  fake.download.Bytes = fake.download.TotalBytes = 10;
  fake.download.Finished = true;
  fake.download.Next = "ScreenTitleMenu";
  run_for(0.1);
  EXPECT_EQ(line("Status"), "Ready");
  EXPECT_FALSE(headed_for("ScreenTitleMenu"));
  run_for(0.3);
  EXPECT_TRUE(headed_for("ScreenTitleMenu"));
  // Once leaving, Back does nothing.
  host.screens.press(P1, "Back");
  EXPECT_EQ(fake.cancels, 0);
}

TEST_F(SongDownloadScreenTest, BackDuringThePauseCancelsAndWins) {
  fake.download.Finished = true;
  run_for(0.1);
  host.screens.press(P1, "Back");
  EXPECT_EQ(fake.cancels, 1);
  ASSERT_TRUE(host.screens.leaving_for().has_value());
  EXPECT_NE(*host.screens.leaving_for(), "ScreenGameplay");
  // The target is kept now, to compare with the screen that is on top after the change.
  const std::string back = *host.screens.leaving_for();
  // Half a second outlasts the pause, so a move to gameplay still waiting would show up here as
  // another screen.
  run_for(0.5);
  EXPECT_EQ(top_screen(), back);
  EXPECT_EQ(fake.cancels, 1);
}

TEST_F(SongDownloadScreenTest, BackGoesToTheRecordsScreen) {
  fake.download.Back = "ScreenTitleMenu";
  run_for(0.1);
  // Select leaves the same way Back does, here with the download unfinished.
  host.screens.press(P1, "Select");
  EXPECT_EQ(fake.cancels, 1);
  EXPECT_TRUE(headed_for("ScreenTitleMenu"));
}

}  // namespace
}  // namespace qlv::tests
