#include "gameplay/entrance.hpp"

#include <gtest/gtest.h>

#include "core/system.hpp"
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
  EXPECT_TRUE(p1.PlayerOptionsString);
  EXPECT_FALSE(p1.Streams.NotesPerMeasure.empty());
}

}  // namespace
}  // namespace qlv
