// A session's start: the songs are read before the system loads, and the first screen comes
// whatever the songs folder holds.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/session.hpp"
#include "tests/temp_folder.hpp"

namespace qlv::app {
namespace {

namespace fs = std::filesystem;

// What was true of the songs as the first screen began.
struct FirstScreen {
  // Also serves as the mark that a first screen was seen: empty means none yet.
  std::string name;
  bool songs_ready = false;
  std::size_t songs = 0;
};

// Starts the session and returns what held when its first screen began. The subscription is a
// local, and its listener writes to another local by reference, so neither is needed beyond this
// call.
FirstScreen StartSession(Session& session) {
  FirstScreen first;
  Subscription seen =
      session.host().screens.add_screen_begin_listener([&](const std::string& screen) {
        // Later screens are ignored, so they cannot overwrite the first one's record.
        if (!first.name.empty()) return;
        first.name = screen;
        // Read inside the listener, at the moment the screen begins; a check after start() returns
        // could not show that the songs came first.
        first.songs_ready = session.host().songs_ready();
        first.songs = session.host().songs.songs().size();
      });
  session.start();
  return first;
}

TEST(SessionStart, TheFirstScreenBeginsOnlyOnceEverySongIsRead) {
  const tests::TempFolder folder("qlv-session-start");
  SessionOptions options;
  options.out_dir = folder.string();
  Session session(options);
  // Has to come before the start: the same call is refused at the end of the test, once the songs
  // are read.
  ASSERT_TRUE(session.use_generated_songs(1500));
  const FirstScreen first = StartSession(session);
  EXPECT_EQ(first.name, "ScreenInit");
  EXPECT_TRUE(first.songs_ready);
  EXPECT_EQ(first.songs, 1500u);
  // The start-up picture takes number 001, which moves ScreenInit to 002.
  EXPECT_TRUE(fs::exists(folder.path() / "screens" / "001-StartUp.png"));
  EXPECT_TRUE(fs::exists(folder.path() / "screens" / "002-ScreenInit.png") ||
              session.host().screens.top_screen_name() == "ScreenInit");
  EXPECT_FALSE(session.use_generated_songs(10)) << "the songs are read already";
}

TEST(SessionStart, ASongsFolderWithNoSongsStillReachesTheFirstScreen) {
  const struct {
    const char* what;
    std::function<void(const fs::path&)> make;  // makes the songs folder (or what stands there)
  } cases[] = {
      {"missing", [](const fs::path&) {}},
      {"empty", [](const fs::path& songs) { fs::create_directories(songs); }},
      {"a file", [](const fs::path& songs) { std::ofstream(songs) << "not a folder"; }},
      {"only broken songs",
       [](const fs::path& songs) {
         for (const char* song : {"Pack/One", "Pack/Two"}) {
           fs::create_directories(songs / song);
           // The folders are laid out like songs and each holds a song.ini, but its text does not
           // parse, so neither counts as a song.
           std::ofstream(songs / song / "song.ini") << "[Song]\nBPMs=not a tempo\n[Chart\n";
         }
       }},
      {"groups that cannot be read",
       [](const fs::path& songs) {
         fs::create_directories(songs);
         // One link leads to a target that does not exist, the other out of the songs folder to
         // the file system's root; neither may stop the start or add a song.
         fs::create_symlink("/proc/self/nowhere", songs / "Dangling");
         fs::create_symlink("/", songs / "Outside");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const tests::TempFolder folder("qlv-session-start");
    // The folder is prepared before the session is made, and the output goes to a sibling folder
    // so that it does not mix with the songs.
    c.make(folder.path() / "Songs");
    SessionOptions options;
    options.out_dir = (folder.path() / "out").string();
    options.songs_dir = (folder.path() / "Songs").string();
    Session session(options);
    const FirstScreen first = StartSession(session);
    EXPECT_EQ(first.name, "ScreenInit");
    EXPECT_TRUE(first.songs_ready);
    EXPECT_EQ(first.songs, 0u);
    // A limit of 0 leaves no time to wait, so this passes only if ScreenInit is already on top.
    EXPECT_TRUE(session.until_screen("ScreenInit", 0));
  }
}

}  // namespace
}  // namespace qlv::app
