#include "gameplay/entrance.hpp"

#include <gtest/gtest.h>

#include "core/system.hpp"
#include "host/host.hpp"
#include "tests/gameplay/gameplay_fixture.hpp"

namespace qlv {
namespace {

TEST(Entrance, PlayingScreensAndRestarts) {
  EXPECT_TRUE(IsPlayingScreen("ScreenGameplay"));
  EXPECT_TRUE(IsPlayingScreen("ScreenGameplayEmbed"));
  EXPECT_FALSE(IsPlayingScreen("ScreenGameplayShared"));
  RestartCount r;
  CountRestart(r, "A");
  CountRestart(r, "A");
  EXPECT_EQ(r.count, 2);
  CountRestart(r, "B");
  EXPECT_EQ(r.count, 1);
}

using EntranceOnScreen = tests::OnSongSelection;

TEST_F(EntranceOnScreen, AFreshEntranceIsMarkedOnceTheBuildIsOver) {
  sys.global().GameplayReloadCheck = false;
  host.screens.set_new_screen("ScreenGameplay");
  host.loop.run_for(kEntranceSeconds - 0.1);
  EXPECT_FALSE(sys.global().GameplayReloadCheck);
  host.loop.run_for(0.2);
  EXPECT_TRUE(sys.global().GameplayReloadCheck);
  EXPECT_EQ(Restarts(sys).count, 0);
}

TEST_F(EntranceOnScreen, ARestartOpensWithoutTheBuildAndIsCounted) {
  sys.global().GameplayReloadCheck = true;  // as a restart backs the screen out
  host.screens.set_new_screen("ScreenGameplay");
  EXPECT_TRUE(sys.global().GameplayReloadCheck);
  EXPECT_EQ(Restarts(sys).count, 1);
  EXPECT_EQ(Restarts(sys).song, "Quorlavine Demo/Night Drive");
}

// Player 1's own restart sounds in a real profile folder under the temporary save folder: each
// restart in a row plays the file named after its count, then the one named "restart"; a song
// started normally, or another song, counts from 1 again.
TEST_F(EntranceOnScreen, RestartsPlayTheProfilesSoundForTheirCount) {
  ProfileInfo profile;
  profile.persistent = true;
  profile.dir = "/Save/LocalProfiles/00000000/";
  host.game.set_profile(PlayerNumber::P1, profile);
  const std::string dir = profile.dir + "Sounds/Song Start/Restart/";
  for (const char* name : {"1.ogg", "2.ogg", "restart.wav"})
    ASSERT_TRUE(host.files.write(dir + name, "x"));
  ASSERT_TRUE(host.files.write("/Save/Sounds/Song Start/Restart/1.ogg", "x"));  // hidden
  // A restart backs the stage out into itself; a normal start opens the screen afresh.
  const auto open = [&](bool restart) {
    if (restart) {
      host.screens.go_back_to("ScreenGameplay");
      host.loop.run_for(1);
    } else {
      sys.global().GameplayReloadCheck = false;
      host.screens.set_new_screen("ScreenGameplay");
    }
  };
  const auto last_played = [&] {
    const std::vector<std::string> played = host.sounds.played_names();
    return played.empty() ? std::string() : played.back();
  };
  open(false);
  host.loop.run_for(kEntranceSeconds + 0.1);
  struct Step {
    bool restart;
    const char* song;
    std::string heard;  // the restart sound, or "" for a normal start
  };
  for (const Step& s :
       {Step{true, "Night Drive", "1.ogg"}, Step{true, "Night Drive", "2.ogg"},
        Step{true, "Night Drive", "restart.wav"}, Step{true, "Night Drive", "restart.wav"},
        Step{false, "Night Drive", ""}, Step{true, "Night Drive", "1.ogg"},
        Step{true, "Night Drive", "2.ogg"}, Step{true, "Paper Lanterns", "1.ogg"}}) {
    SCOPED_TRACE(std::string(s.song) + " " + s.heard);
    host.game.set_current_song(host.songs.find(std::string("Quorlavine Demo/") + s.song));
    const std::size_t before = host.sounds.played_names().size();
    open(s.restart);
    if (s.restart) {
      EXPECT_EQ(last_played(), dir + s.heard);
    } else {
      for (std::size_t i = before; i < host.sounds.played_names().size(); ++i)
        EXPECT_EQ(host.sounds.played_names()[i].find("/Restart/"), std::string::npos);
      host.loop.run_for(kEntranceSeconds + 0.1);  // the build plays out
    }
  }
}

TEST_F(EntranceOnScreen, TheRoutinesScreenHasNoBuildAndCountsNoRestart) {
  sys.global().GameplayReloadCheck = false;
  host.screens.set_new_screen("ScreenGameplayShared");
  EXPECT_TRUE(sys.global().GameplayReloadCheck);
  EXPECT_EQ(Restarts(sys).count, 0);
}

TEST_F(EntranceOnScreen, AMeasureCounterPreparesTheStreams) {
  sys.player(PlayerNumber::P1).ActiveModifiers.MeasureCounter = "16th";
  PrepareStage(sys, 0);
  const PlayerRecord& p1 = sys.player(PlayerNumber::P1);
  EXPECT_TRUE(p1.KeptOptions);
  EXPECT_FALSE(p1.Streams.NotesPerMeasure.empty());
}

}  // namespace
}  // namespace qlv
