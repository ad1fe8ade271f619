// The host's start with the songs read off the frame loop: the start-up screen's counts and
// picture, and the game clock standing until the songs are read.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "host/host.hpp"
#include "host/songs/generated_library.hpp"
#include "scene/frame.hpp"
#include "scene/text.hpp"
#include "tests/temp_folder.hpp"

namespace qlv::host {
namespace {

TEST(StartUpScreen, CountsAreGroupedByThousands) {
  const struct {
    std::size_t read, found;
    const char* text;
  } cases[] = {
      {0, 0, "Loading songs"},
      {0, 7, "Loading songs  0 / 7"},
      {999, 1000, "Loading songs  999 / 1,000"},
      {12345, 200000, "Loading songs  12,345 / 200,000"},
      {1234567, 1234567, "Loading songs  1,234,567 / 1,234,567"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StartUpScreen::CountsText(c.read, c.found), c.text) << c.read << " " << c.found;
}

// A host over a generated library of `songs` songs, read off the frame loop.
struct StartingHost {
  tests::TempFolder folder{"qlv-start-up"};
  std::unique_ptr<Host> host;
  std::vector<std::string> pictures;
  std::vector<std::string> shown_counts;  // the counts each picture showed

  StartingHost(std::size_t songs, double quiet_seconds) {
    EXPECT_TRUE(WriteGeneratedSongsFolder(folder.path() / "Songs", songs));
    HostOptions o;
    o.save_dir = (folder.path() / "Save").string();
    o.songs_dir = (folder.path() / "Songs").string();
    o.songs_off_frame_loop = true;
    o.start_up_quiet_seconds = quiet_seconds;
    host = std::make_unique<Host>(o);
    host->screens.set_picture_taker([this](const std::string& name) {
      pictures.push_back(name);
      const std::vector<const scene::Actor*> trees = host->screens.picture_trees();
      const auto* counts =
          trees.size() == 1 ? scene::FindPathAs<scene::Text>(trees[0], "Counts") : nullptr;
      shown_counts.push_back(counts ? counts->text() : "(no counts)");
    });
  }
  // Start-up frames until the songs are read; how many it took.
  int run_start() {
    host->start_reading_songs();
    int frames = 0;
    while (!host->songs_ready() && frames < 60 * 600) {
      host->frame();
      ++frames;
      EXPECT_EQ(host->clock.ticks(), 0) << "the game clock moved during the start";
    }
    return frames;
  }
};

TEST(HostStart, TheStartUpScreenShowsTheCountsUntilEverySongIsReadAndIsPicturedOnce) {
  StartingHost s(600, 0);
  EXPECT_FALSE(s.host->songs_ready());
  EXPECT_TRUE(s.host->songs.songs().empty());
  s.host->frame();  // nothing is read before the start
  EXPECT_TRUE(s.host->songs.songs().empty());
  EXPECT_TRUE(s.pictures.empty());

  s.run_start();
  ASSERT_TRUE(s.host->songs_ready());
  EXPECT_EQ(s.host->songs.songs().size(), 600u);
  // The counts reached the total: every song folder found was looked at.
  const SongLoadProgress& progress = s.host->song_progress();
  EXPECT_EQ(progress.found.load(), 600u);
  EXPECT_EQ(progress.read.load(), 600u);
  EXPECT_EQ(s.host->songs.last_load().folders, 600u);
  // Shown from the first frame (no quiet time), pictured once, with the whole count: the same
  // picture however fast the machine reads.
  ASSERT_EQ(s.pictures, std::vector<std::string>{StartUpScreen::kName});
  EXPECT_TRUE(s.shown_counts[0].starts_with("Loading songs")) << s.shown_counts[0];
  EXPECT_NE(s.shown_counts[0].find("600 / 600"), std::string::npos) << s.shown_counts[0];
  // Gone once the songs are read; the frames are the game's again.
  EXPECT_TRUE(s.host->screens.picture_trees().empty());
  s.host->frame();
  EXPECT_EQ(s.host->clock.ticks(), 1);
}

TEST(HostStart, AStartThatOutlastsItsQuietTimeShowsTheScreenButIsNotPictured) {
  // Whether a start outlasts its quiet time depends on the machine: its picture would shift the
  // numbers of every later one.
  StartingHost s(300, 1e-9);
  s.run_start();
  EXPECT_TRUE(s.host->songs_ready());
  EXPECT_TRUE(s.pictures.empty());
}

TEST(HostStart, AStartReadyWithinTheQuietTimeShowsNothing) {
  StartingHost s(20, 60);  // a minute: the songs are read long before
  s.run_start();
  EXPECT_TRUE(s.host->songs_ready());
  EXPECT_EQ(s.host->songs.songs().size(), 20u);
  EXPECT_TRUE(s.pictures.empty());
}

TEST(HostStart, AHostReadingItsSongsAsItIsMadeIsReadyAtOnce) {
  tests::TempFolder folder("qlv-start-up");
  ASSERT_TRUE(WriteGeneratedSongsFolder(folder.path() / "Songs", 30));
  HostOptions o;
  o.songs_dir = (folder.path() / "Songs").string();
  Host host(o);
  EXPECT_TRUE(host.songs_ready());
  EXPECT_EQ(host.songs.songs().size(), 30u);
  EXPECT_EQ(host.song_progress().read.load(), 30u);
  host.start_reading_songs();  // nothing more to do
  host.frame();
  EXPECT_EQ(host.clock.ticks(), 1);
}

// The songs folder moves before the start only: a library read, or being read, from one folder
// never reads its songs' files from another.
TEST(HostStart, TheSongsFolderMovesOnlyBeforeTheSongsAreRead) {
  StartingHost s(20, 60);
  const tests::TempFolder other("qlv-start-up-other");
  ASSERT_TRUE(WriteGeneratedSongsFolder(other.path() / "Songs", 5));
  const std::string first = (s.folder.path() / "Songs").string();
  EXPECT_TRUE(s.host->set_songs_dir((other.path() / "Songs").string()));
  s.host->start_reading_songs();
  EXPECT_FALSE(s.host->set_songs_dir(first)) << "while the songs are read";
  s.run_start();
  EXPECT_FALSE(s.host->set_songs_dir(first)) << "once the songs are read";
  EXPECT_EQ(s.host->songs.songs().size(), 5u);
  s.host->songs.load();
  EXPECT_EQ(s.host->songs.songs().size(), 5u) << "a reload reads the same folder";

  tests::TempFolder folder("qlv-start-up");
  HostOptions o;
  o.save_dir = (folder.path() / "Save").string();
  Host ready(o);  // reads its songs as it is made
  EXPECT_FALSE(ready.set_songs_dir(first));
}

TEST(HostStart, AHostGoingWhileItsSongsAreReadWaitsForThemToTheEnd) {
  StartingHost s(2000, 0);
  s.host->start_reading_songs();
  s.host->frame();
  s.host.reset();
  // The reading ran to its end before the host went: its cache is whole, and the next start
  // reads every song from it.
  HostOptions o;
  o.save_dir = (s.folder.path() / "Save").string();
  o.songs_dir = (s.folder.path() / "Songs").string();
  Host again(o);
  EXPECT_TRUE(again.songs.last_load().cache_used);
  EXPECT_EQ(again.songs.last_load().parsed, 0u);
  EXPECT_EQ(again.songs.songs().size(), 2000u);
}

}  // namespace
}  // namespace qlv::host
