#include "stage/song_seams.hpp"

#include <gtest/gtest.h>

#include "core/system.hpp"
#include "host/host.hpp"
#include "look/load_steps.hpp"
#include "look/show/show.hpp"
#include "stage/load_steps.hpp"
#include "stage/song_intro.hpp"
#include "stage/stage_show.hpp"

namespace qlv {
namespace {

// The theme's own screens, with the look's and the stage's load steps.
struct SongSeamsTest : ::testing::Test {
  host::Host host;
  System sys{host.services()};
  void SetUp() override {
    RegisterLookLoadSteps(sys);
    RegisterStageLoadSteps(sys);
    sys.load();
  }
  Stage::SongIntro& intro() { return Stage::Intro(sys); }
  void Show(const char* screen) {
    host.screens.set_new_screen(screen);
    host.frame();
  }
};

TEST_F(SongSeamsTest, ASongBeginsWithTheBuildAndEndsWithTheBow) {
  struct Case {
    bool p1_failed, p2_failed, bow_failed;
  };
  for (const Case& c : {Case{true, true, true}, Case{true, false, false}}) {
    host.game.join_player(PlayerNumber::P1);
    host.game.join_player(PlayerNumber::P2);
    Show("ScreenGameplay");
    EXPECT_TRUE(intro().Time());
    EXPECT_TRUE(intro().Wrapped());
    host.game.mutable_stage_stats(PlayerNumber::P1).failed = c.p1_failed;
    host.game.mutable_stage_stats(PlayerNumber::P2).failed = c.p2_failed;
    Show("ScreenEvaluationStage");
    EXPECT_FALSE(intro().Time());
    EXPECT_TRUE(intro().BowTime());
    EXPECT_EQ(intro().Failed(), c.bow_failed);
    EXPECT_TRUE(intro().JustBowed());
    host.clock.tick(600);
  }
}

TEST_F(SongSeamsTest, ARestartedSongHasNoBuild) {
  sys.global().GameplayReloadCheck = true;
  Show("ScreenGameplay");
  EXPECT_FALSE(intro().Time());
}

TEST_F(SongSeamsTest, PracticeTakesNoBow) {
  Show("ScreenGameplayPractice");
  Show("ScreenEvaluationStage");
  EXPECT_FALSE(intro().BowTime());
  EXPECT_FALSE(intro().Time());
}

TEST_F(SongSeamsTest, GameplayLeavesTheEnginesMusicAloneAndTheMenusFollowItAgain) {
  // No music plays: the show following the engine's music hears the theme's silence.
  EXPECT_TRUE(*Show::Update(sys).silent);
  Show("ScreenGameplay");
  EXPECT_FALSE(*Show::Update(sys).silent);  // the plain beat until the song's cues
  Show("ScreenEvaluationStage");
  EXPECT_TRUE(*Show::Update(sys).silent);
}

}  // namespace
}  // namespace qlv
