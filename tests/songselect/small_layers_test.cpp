// Song selection's small layers on the screen: the difficulty the wheel follows as it reaches
// each song, the browser build's fetch and preview of songs not downloaded yet, and the options
// line of the leaving transition through the options prompt.
#include "songselect/small_layers.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/host.hpp"
#include "host/screens/song_select_screen.hpp"
#include "look/chrome.hpp"
#include "look/glow_text.hpp"
#include "scene/text.hpp"
#include "songselect/song_search_entry.hpp"
#include "songselect/sync_check.hpp"
#include "tests/player_numbers.hpp"
#include "tests/songselect/song_select_screen_test.hpp"

namespace qlv {
namespace {

struct SmallLayersTest : tests::OnePlayerSongSelectTest {
  void Open() {
    host.scripting.preselect("Quorlavine Demo/Night Drive", "Medium");
    host.screens.set_new_screen("ScreenSelectMusic");
    run_frames(30);
  }
  // The wheel reaches a song, as a move onto its row does.
  void Reach(const char* dir) {
    const Song* song = host.songs.find(dir);
    ASSERT_NE(song, nullptr) << dir;
    ASSERT_TRUE(host.wheel.select_song(song));
    run_frames(2);
  }
};

TEST_F(SmallLayersTest, TheWheelFollowsThePickedDifficultyNotTheSecondOne) {
  // A player starts on the lowest second difficulty, which the engine would look for first.
  EXPECT_EQ(host.game.preferred_vpx_difficulty(P1), "Difficulty_Beginner");
  Open();
  EXPECT_EQ(host.game.preferred_vpx_difficulty(P1), std::nullopt);
  ASSERT_NE(host.game.current_steps(P1), nullptr);
  EXPECT_EQ(host.game.current_steps(P1)->difficulty, "Difficulty_Medium");
  Reach("Quorlavine Demo/Long Way Home");  // with a Beginner and a Medium chart
  ASSERT_NE(host.game.current_steps(P1), nullptr);
  EXPECT_EQ(host.game.current_steps(P1)->difficulty, "Difficulty_Medium");
}

TEST_F(SmallLayersTest, AJoiningPlayerLosesTheSecondDifficultyToo) {
  Open();
  host.game.join_player(P2);
  EXPECT_EQ(host.game.preferred_vpx_difficulty(P2), "Difficulty_Beginner");
  Value joined = Value::table();
  joined.as_table().set("Player", Value("PlayerNumber_P2"));
  host.messages.broadcast("PlayerJoined", joined);
  EXPECT_EQ(host.game.preferred_vpx_difficulty(P2), std::nullopt);
  // A message without a player changes nobody's.
  host.game.set_preferred_vpx_difficulty(P2, "Difficulty_Beginner");
  host.messages.broadcast("PlayerJoined", Value::table());
  EXPECT_EQ(host.game.preferred_vpx_difficulty(P2), "Difficulty_Beginner");
}

// Two songs listed before download beside the library's own, in the browser build, with the
// library's fetch held by the test.
struct RemotePreviewTest : SmallLayersTest {
  struct Fetch {
    std::string dir;
    std::function<void(bool)> done;
  };
  std::vector<Fetch> fetches;
  void SetUp() override {
    SmallLayersTest::SetUp();
    host.display.set_platform("Web");
    for (const char* title : {"Cloud One", "Cloud Two"}) {
      Song song;
      song.group = "Listed";
      song.title = title;
      song.dir = std::string("Listed/") + title;
      song.remote = true;
      song.music = "/Songs/Listed/" + std::string(title) + "/music.ogg";
      song.sample_start = 10;
      song.sample_length = 12;
      song.steps.push_back(Steps{});
      host.songs.add_song(std::move(song));
    }
    sys.functions.define(fn::RemoteSongs::FetchMusic,
                         [this](const Song& song, std::function<void(bool)> done) {
                           fetches.push_back({song.dir, std::move(done)});
                         });
  }
  void OpenOn(const char* dir) {
    host.scripting.preselect(dir, "Medium");
    host.screens.set_new_screen("ScreenSelectMusic");
    run_frames(30);
  }
  const std::string& Playing() { return host.music.path(); }
};

TEST_F(RemotePreviewTest, OneFetchAfterTheWheelRestsAndThePreviewOnceTheMusicCame) {
  OpenOn("Listed/Cloud One");
  run_for(0.7);
  ASSERT_EQ(fetches.size(), 1u);
  EXPECT_EQ(fetches[0].dir, "Listed/Cloud One");
  // The same song asked again while its fetch is under way: no second fetch.
  host.messages.broadcast("CurrentSongChanged");
  run_for(0.7);
  EXPECT_EQ(fetches.size(), 1u);
  fetches[0].done(true);
  EXPECT_EQ(Playing(), "/Songs/Listed/Cloud One/music.ogg");
}

TEST_F(RemotePreviewTest, ASpinWaitsForTheLastSongAndALateAnswerPlaysNothing) {
  OpenOn("Listed/Cloud One");
  // Changes in quick succession: the wait restarts at each.
  for (int i = 0; i < 5; ++i) {
    host.messages.broadcast("CurrentSongChanged");
    run_for(0.3);
  }
  EXPECT_TRUE(fetches.empty());
  run_for(0.4);
  ASSERT_EQ(fetches.size(), 1u);
  // The players moved on before the music came.
  host.input.press(P1, "MenuRight");
  run_for(0.1);
  ASSERT_NE(host.game.current_song(), nullptr);
  ASSERT_NE(host.game.current_song()->dir, "Listed/Cloud One");
  const std::string before = Playing();
  fetches[0].done(true);
  EXPECT_EQ(Playing(), before);
}

TEST_F(RemotePreviewTest, NothingOutsideTheBrowserBuildOrForADownloadedSong) {
  host.display.set_platform("linux");
  OpenOn("Listed/Cloud One");
  run_for(1);
  EXPECT_TRUE(fetches.empty());
  host.display.set_platform("Web");
  OpenOn("Quorlavine Demo/Night Drive");
  run_for(1);
  EXPECT_TRUE(fetches.empty());
}

// A finger down shrinks what it presses, its lift brings it back: the menu button on a
// touch-first device, and the search box.
TEST_F(SmallLayersTest, PressedPiecesShrinkUnderTheFingerAndComeBack) {
  host.display.set_platform("iOS 17");
  Open();
  auto touch = [&](const char* message, double x, double y) {
    Value p = Value::table();
    p.as_table().set("X", Value(x));
    p.as_table().set("Y", Value(y));
    host.messages.broadcast(message, p);
  };
  struct Case {
    const char* path;      // what shrinks
    const char* at;        // where the finger goes down: its first child's place
    double pressed, back;  // its zoom pressed, and how long it takes to come back
  };
  for (const Case& c : {Case{"MenuButton/Button", "MenuButton/Button", 0.88, 0.12},
                        Case{"SearchBar/Closed", "SearchBar/Closed/Box", 0.94, 0.12}}) {
    SCOPED_TRACE(c.path);
    scene::Actor& piece = find<scene::Actor>(c.path);
    const scene::Actor& place = find<scene::Actor>(c.at);
    const double x = place.state().x, y = place.state().y;
    // Down elsewhere: nothing moves.
    touch("TouchBegan", x + 400, y + 400);
    run_for(0.1);
    EXPECT_DOUBLE_EQ(piece.state().zoom_x, 1);
    touch("TouchEnded", x + 400, y + 400);
    touch("TouchBegan", x, y);
    run_for(0.1);
    EXPECT_NEAR(piece.state().zoom_x, c.pressed, 1e-9);
    touch("TouchEnded", x, y);
    run_for(c.back + 0.05);
    EXPECT_NEAR(piece.state().zoom_x, 1, 1e-9);
  }
}

struct OptionsLineTest : SmallLayersTest {
  scene::Actor& Line() {
    scene::Actor* out = host.screens.top()->layer(ScreenLayer::Out);
    if (!out) tests::StopTest("no out layer", tests::CallSite::Here());
    return tests::FindIn(*out, "OptionsLine");
  }
  std::string LineText() { return tests::FindIn<scene::Text>(Line(), "Text").text(); }
  host::SongSelectScreen* Screen() {
    return dynamic_cast<host::SongSelectScreen*>(host.screens.top());
  }
};

TEST_F(OptionsLineTest, ShowsWhileTheOptionsPromptLastsAndSaysWhenOptionsComeNext) {
  host.theme.set_metric("ScreenSelectMusic", "OptionsPromptSeconds", Value(1.5));
  Open();
  EXPECT_FALSE(Line().state().visible);
  host.input.press(P1, "Start");
  run_for(0.6);
  ASSERT_NE(Screen(), nullptr);
  EXPECT_TRUE(Screen()->prompting());
  EXPECT_FALSE(host.screens.is_leaving());
  EXPECT_TRUE(Line().state().visible);
  EXPECT_DOUBLE_EQ(Line().state().corners[0].a, 1);
  EXPECT_EQ(LineText(), host.theme.get_string("ScreenSelectMusic", "Press Start for Options"));
  // Start during the prompt: the options come next, and the line says so.
  host.input.press(P1, "Start");
  run_frames(1);
  EXPECT_TRUE(host.screens.is_leaving());
  EXPECT_TRUE(Screen()->going_to_options());
  run_for(0.2);
  EXPECT_EQ(LineText(), host.theme.get_string("ScreenSelectMusic", "Entering Options..."));
}

TEST_F(OptionsLineTest, APromptLeftAloneGoesOnToTheSong) {
  host.theme.set_metric("ScreenSelectMusic", "OptionsPromptSeconds", Value(1.0));
  Open();
  host.input.press(P1, "Start");
  run_for(0.5);
  ASSERT_NE(Screen(), nullptr);
  EXPECT_FALSE(host.screens.is_leaving());
  // Other buttons do nothing meanwhile.
  host.input.press(P1, "MenuRight");
  run_for(0.6);
  EXPECT_TRUE(host.screens.is_leaving());
  EXPECT_FALSE(Screen() && Screen()->going_to_options());
}

TEST_F(OptionsLineTest, WithoutAPromptStartGoesOnAtOnce) {
  Open();
  host.input.press(P1, "Start");
  run_frames(1);
  EXPECT_TRUE(host.screens.is_leaving());
  EXPECT_FALSE(Line().state().visible);
}

}  // namespace
}  // namespace qlv

namespace qlv {
namespace {

// The overlays over song selection begin under the header's line.
struct OverlaysUnderTheHeader : tests::SongSelectScreenTest {};

TEST_F(OverlaysUnderTheHeader, TheirFirstLinesStandClearOfTheHeader) {
  for (const tests::ScreenShape shape : {tests::kLandscape, tests::kPortrait}) {
    host.display.set_size(shape.width, shape.height);
    struct Overlay {
      std::unique_ptr<scene::Frame> frame;
      std::vector<const char*> first_lines;
    };
    Overlay overlays[] = {{SyncCheckOverlay(sys), {"Title"}},
                          {SongSearchResults(sys), {"Heading", "Query"}}};
    Value query = Value::table();
    query.as_table().set("searchText", Value("night"));
    overlays[1].frame->playcommand("DisplaySearchResults", query);
    for (Overlay& o : overlays) {
      ASSERT_TRUE(o.frame);
      for (const char* name : o.first_lines) {
        SCOPED_TRACE(std::string(name) + " " + std::to_string(shape.width));
        const auto& line = tests::FindIn<scene::Text>(*o.frame, name);
        EXPECT_GE(line.state().y - line.zoomed_height() / 2, Look::kHeaderHeight);
        EXPECT_GE(line.state().x - line.state().halign * line.zoomed_width(), 0);
        EXPECT_LE(line.state().x + (1 - line.state().halign) * line.zoomed_width(), shape.width);
      }
    }
  }
}

}  // namespace
}  // namespace qlv
