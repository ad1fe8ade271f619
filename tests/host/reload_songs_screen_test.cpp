// The song-reading screens of the screen configuration (class "reloadsongs") over a songs folder
// made here: what each reads as it opens (every song again, only the new folders, or the songs an
// other game's yes put in place), what it shows, and where it goes on to.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/system.hpp"
#include "host/log.hpp"
#include "host/songs/other_games.hpp"
#include "host/songs/song_cache.hpp"
#include "host/songs/song_library.hpp"
#include "platform/value.hpp"
#include "scene/text.hpp"
#include "tests/screen_harness.hpp"
#include "tests/temp_folder.hpp"

namespace qlv {
namespace {

namespace fs = std::filesystem;

void PutReadSong(const fs::path& root, const std::string& group, const std::string& song,
                 int meter) {
  fs::create_directories(root / group / song);
  std::ofstream(root / group / song / "song.ini", std::ios::binary)
      << "[Song]\nTitle=" << song
      << "\nMusicLength=30\nBPMs=0=120\n\n[Chart Easy]\nStepsType=dance-single\nMeter=" << meter
      << "\nNotes=1000 0100 0010 0001;\n";
}

// The songs folder, made before the host reads it.
struct ReadingFolders {
  tests::TempFolder songs{"qlv-reading-songs"};
  tests::TempFolder games{"qlv-reading-games"};
  ReadingFolders() {
    PutReadSong(songs.path(), "Mine", "Kept", 3);
    PutReadSong(songs.path(), "Mine", "Changed", 4);
  }
  fs::path stepper() const { return games.path() / "Stepper" / "Songs"; }
};

struct ReloadSongsScreenTest : ReadingFolders, tests::ScreenTest {
  ReloadSongsScreenTest()
      : ScreenTest({.host = [this] {
          host::HostOptions options;
          options.songs_dir = songs.string();
          return options;
        }()}) {}
  std::string text_of(const char* name) {
    return tests::FindIn<scene::Text>(*host.screens.top_frame(), name).text();
  }
  std::vector<std::string> dirs() const {
    std::vector<std::string> out;
    for (const Song* s : host.songs.songs()) out.push_back(s->dir);
    return out;
  }
};

TEST_F(ReloadSongsScreenTest, EachScreenReadsWhatItsNameSaysAndGoesOn) {
  struct Case {
    const char* screen;
    bool all;  // every song read again; else only the new folders
    const char* then;
    const char* outcome;  // the line under the title
  };
  const Case cases[] = {
      {"ScreenQuorlavineReloadAll", true, "ScreenTitleMenu", "3 songs"},
      {"ScreenQuorlavineReloadNew", false, "ScreenTitleMenu", "1 new song"},
      {"ScreenPackagesReloadSongs", true, "ScreenPackages", "3 songs"},
      {"ScreenReloadSongsSSM", true, "ScreenSelectMusic", "3 songs"},
  };
  join({PlayerNumber::P1});
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    host.songs.load();
    ASSERT_EQ(host.songs.songs().size(), 2u);
    const Song* kept = host.songs.find("Mine/Kept");
    const Song* changed = host.songs.find("Mine/Changed");
    ASSERT_TRUE(kept && changed);
    // A folder added on disk, and a song whose file changed (the same length, a new meter).
    const std::string added = "Added " + std::to_string(++n);
    PutReadSong(songs.path(), "Mine", added, 5);
    const int meter_on_disk = changed->steps[0].meter == 4 ? 7 : 4;
    PutReadSong(songs.path(), "Mine", "Changed", meter_on_disk);
    sys.product.ReloadThen = "ScreenTitleMenu";
    host.screens.set_new_screen(c.screen);
    run_frames(1);
    ASSERT_EQ(top_screen(), c.screen);
    EXPECT_EQ(text_of("Title"), host.theme.get_string("ReloadSongs", "Title"));
    EXPECT_EQ(text_of("Outcome"), c.outcome);

    // It read as it opened, once.
    ASSERT_NE(host.songs.find("Mine/" + added), nullptr);
    EXPECT_EQ(host.songs.songs().size(), 3u);
    EXPECT_EQ(host.songs.find("Mine/Kept"), kept);
    const Song* now = host.songs.find("Mine/Changed");
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now == changed, !c.all);
    EXPECT_EQ(now->steps[0].meter, c.all ? meter_on_disk : changed->steps[0].meter);
    const std::uint64_t revision = host.songs.revision();
    run_until_screen(c.then, 120);
    EXPECT_EQ(host.songs.revision(), revision);
    fs::remove_all(songs.path() / "Mine" / added);
  }
}

// Reading the new folders keeps every song listed as it is, those without a folder too, and
// tries a folder that did not read again.
TEST_F(ReloadSongsScreenTest, ReadingTheNewFoldersKeepsEverySongListed) {
  host.songs.set_cache_file(host::kSongCachePath);
  Song built;
  built.dir = "Built/Song";
  built.title = "Built";
  const Song& by_hand = host.songs.add_song(built);
  std::ofstream(songs.path() / "Mine" / "Changed" / "song.ini") << "[Song]\nNotes=10X0;\n";
  fs::create_directories(songs.path() / "Mine" / "Broken");
  std::ofstream(songs.path() / "Mine" / "Broken" / "song.ini") << "[Song]\nNotes=10X0;\n";
  ASSERT_TRUE(host.songs.read_new_songs());
  EXPECT_EQ(dirs(), (std::vector<std::string>{"Mine/Changed", "Mine/Kept", "Built/Song"}));
  EXPECT_NE(host.songs.load_error("Mine/Broken"), nullptr);
  EXPECT_EQ(host.songs.find("Built/Song"), &by_hand);

  PutReadSong(songs.path(), "Mine", "Broken", 2);
  host.screens.set_new_screen("ScreenQuorlavineReloadNew");
  run_frames(1);
  EXPECT_EQ(text_of("Outcome"), "1 new song");
  EXPECT_EQ(dirs(),
            (std::vector<std::string>{"Mine/Changed", "Mine/Kept", "Built/Song", "Mine/Broken"}));
  EXPECT_EQ(host.songs.load_error("Mine/Broken"), nullptr);
  host.screens.set_new_screen("ScreenQuorlavineReloadNew");
  run_frames(1);
  EXPECT_EQ(text_of("Outcome"), host.theme.get_string("ReloadSongs", "NoneAdded"));

  // The cache holds the new song: a fresh library reads it from there, and reads again only
  // the file that changed since it was listed.
  host::HostSongLibrary fresh(host.files, host.log);
  fresh.load();
  EXPECT_EQ(fresh.last_load().parsed, 1u);  // only Mine/Changed, whose file changed since
  EXPECT_TRUE(fresh.last_load().cache_used);
  EXPECT_NE(fresh.find("Mine/Broken"), nullptr);
}

// A Read value the class does not know is warned of, and every song is read again.
TEST_F(ReloadSongsScreenTest, AReadValueOfAnotherKindReadsEverySong) {
  host.theme.set_metric("ScreenQuorlavineReloadNew", "Read", Value("Everything"));
  PutReadSong(songs.path(), "Mine", "Changed", 9);
  host.screens.set_new_screen("ScreenQuorlavineReloadNew");
  run_frames(1);
  ASSERT_NE(host.songs.find("Mine/Changed"), nullptr);
  EXPECT_EQ(host.songs.find("Mine/Changed")->steps[0].meter, 9);
  EXPECT_EQ(text_of("Outcome"), "2 songs");
  const std::vector<host::LogLine>& lines = host.log.lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const host::LogLine& l) {
    return l.level == host::LogLevel::Warn && l.text.find("\"Everything\"") != std::string::npos;
  }));
}

// Another game's packs, mounted by a yes, are read by the other games' reading screen, which
// then has nothing left to read; a whole read later keeps them on the wheel.
TEST_F(ReloadSongsScreenTest, TheOtherGamesScreenReadsTheSongsAYesPutInPlace) {
  PutReadSong(stepper(), "Retro Mix", "Alpha", 2);
  PutReadSong(stepper(), "Retro Mix", "Beta", 3);
  host.prefs.set(host::HostOtherGames::kSetting, Value("Stepper=" + stepper().string()));
  ASSERT_TRUE(host.othergames.GetSongsQuestion());
  ASSERT_EQ(host.othergames.AnswerSongs("Stepper", true), 1);
  ASSERT_TRUE(host.othergames.SongsToRead());
  EXPECT_EQ(host.songs.find("Retro Mix/Alpha"), nullptr);

  host.screens.set_new_screen("ScreenQuorlavineOtherGamesLoad");
  run_frames(1);
  EXPECT_FALSE(host.othergames.SongsToRead());
  EXPECT_NE(host.songs.find("Retro Mix/Alpha"), nullptr);
  EXPECT_NE(host.songs.find("Retro Mix/Beta"), nullptr);
  EXPECT_EQ(text_of("Outcome"), "2 new songs");
  run_until_screen("ScreenTitleMenu", 120);

  host.screens.set_new_screen("ScreenQuorlavineReloadAll");
  run_frames(1);
  EXPECT_NE(host.songs.find("Retro Mix/Alpha"), nullptr);
  EXPECT_EQ(host.songs.songs().size(), 4u);
  EXPECT_EQ(text_of("Outcome"), "4 songs");
}

// A whole read after a yes reads the other games' packs with the rest: the title menu has no
// reason left to visit the other games' reading screen.
TEST_F(ReloadSongsScreenTest, AWholeReadLeavesNoOtherGamesSongsToRead) {
  PutReadSong(stepper(), "Retro Mix", "Alpha", 2);
  host.prefs.set(host::HostOtherGames::kSetting, Value("Stepper=" + stepper().string()));
  ASSERT_TRUE(host.othergames.GetSongsQuestion());
  ASSERT_EQ(host.othergames.AnswerSongs("Stepper", true), 1);
  ASSERT_TRUE(host.othergames.SongsToRead());

  host.screens.set_new_screen("ScreenQuorlavineReloadAll");
  run_frames(1);
  EXPECT_NE(host.songs.find("Retro Mix/Alpha"), nullptr);
  EXPECT_FALSE(host.othergames.SongsToRead());
  // The reading screens that read only what is new find nothing more.
  host.screens.set_new_screen("ScreenQuorlavineReloadNew");
  run_frames(1);
  EXPECT_EQ(text_of("Outcome"), "No new songs");
}

}  // namespace
}  // namespace qlv
