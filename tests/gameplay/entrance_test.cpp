#include "gameplay/entrance.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "app/load_steps.hpp"
#include "core/system.hpp"
#include "host/host.hpp"

namespace qlv {
namespace {

TEST(Entrance, TheBuildsTimings) {
  EXPECT_NEAR(Intro::kDrop, 1.8335, 1e-4);
  const auto snares = Intro::Snares();
  EXPECT_DOUBLE_EQ(snares[0], 0);
  EXPECT_DOUBLE_EQ(snares[4], 2 * Intro::kBeat);
  EXPECT_DOUBLE_EQ(snares[15], (3 + 7 * 0.125) * Intro::kBeat);
  EXPECT_DOUBLE_EQ(Intro::SnareStrength(1), 0.35);
  EXPECT_DOUBLE_EQ(Intro::SnareStrength(16), 1);
  // Each snare flashes and dies away; nothing before a clock or from the drop on.
  EXPECT_DOUBLE_EQ(Intro::SnareFlicker(0.0), 0.13 * 0.35);
  EXPECT_NEAR(Intro::SnareFlicker(0.05), 0.13 * 0.35 * std::exp(-1), 1e-12);
  EXPECT_EQ(Intro::SnareFlicker(std::nullopt), 0);
  EXPECT_EQ(Intro::SnareFlicker(Intro::kDrop), 0);
  EXPECT_GT(Intro::SnareFlicker(snares[15]), 0.129);
}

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

struct EntranceOnScreen : ::testing::Test {
  host::Host host;
  System sys{host.services()};
  void SetUp() override {
    app::RegisterLoadSteps(sys);
    sys.load();
    host.game.join_player(PlayerNumber::P1);
    ASSERT_TRUE(host.game.set_style("single"));
    host.scripting.preselect("Quorlavine Demo/Night Drive", "Medium");
    host.screens.set_new_screen("ScreenSelectMusic");
  }
};

TEST_F(EntranceOnScreen, TheBuildHidesTheHudUntilTheDropThenMarksTheStage) {
  sys.global().GameplayReloadCheck = false;
  host.screens.set_new_screen("ScreenGameplay");
  EXPECT_FALSE(host.gameplay.note_fields_shown());
  host.loop.run_for(Intro::kDrop + 0.1);
  EXPECT_TRUE(host.gameplay.note_fields_shown());
  EXPECT_FALSE(sys.global().GameplayReloadCheck);
  host.loop.run_for(0.6);
  EXPECT_TRUE(sys.global().GameplayReloadCheck);
}

TEST_F(EntranceOnScreen, ARestartOpensWithoutTheBuild) {
  sys.global().GameplayReloadCheck = true;
  host.screens.set_new_screen("ScreenGameplay");
  EXPECT_TRUE(host.gameplay.note_fields_shown());
  EXPECT_TRUE(sys.global().GameplayReloadCheck);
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
