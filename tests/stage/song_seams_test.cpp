#include "stage/song_seams.hpp"

#include <gtest/gtest.h>

#include "core/system.hpp"
#include "gameplay/entrance.hpp"
#include "host/host.hpp"
#include "look/load_steps.hpp"
#include "look/show/show.hpp"
#include "look/transitions.hpp"
#include "scene/text.hpp"
#include "stage/load_steps.hpp"
#include "stage/song_intro.hpp"
#include "stage/stage_show.hpp"
#include "tests/stage/stage_fixture.hpp"

namespace qlv {
namespace {

// The theme's own screens, with the look's and the stage's load steps.
struct SongSeamsTest : testing_stage::StageOnTheTheme {
  Stage::SongIntro& intro() { return Stage::Intro(sys); }
  void Show(const char* screen) {
    host.screens.set_new_screen(screen);
    host.frame();
  }
};

TEST_F(SongSeamsTest, ASongBeginsWithTheStagesBuildAndCard) {
  Show("ScreenGameplay");
  EXPECT_TRUE(intro().Time());
  EXPECT_TRUE(intro().Wrapped());
  EXPECT_EQ(sys.functions.call(fn::Intro::Time), intro().Time());
  EXPECT_EQ(sys.functions.call(fn::Intro::TitleCard)->name(), "TitleCard");
}

TEST_F(SongSeamsTest, TheBowLayerBowsAsTheScreenStartsLeaving) {
  struct Case {
    bool failed;
    const char* word;
  };
  for (const Case& c : {Case{true, "FAILED"}, Case{false, "CLEARED"}}) {
    // The gameplay screen's way out asks for the bow.
    scene::Frame screen = scene::Frame::make().name("ScreenGameplay");
    scene::Frame& bow = screen.add(std::move(*sys.functions.call(fn::Intro::Bow, c.failed)));
    bow.playcommand("On");
    EXPECT_TRUE(intro().BowTime());
    EXPECT_EQ(intro().Failed(), c.failed);
    EXPECT_TRUE(Transitions::TakeBlack(sys));
    auto* word = bow.child_as<scene::Frame>("Word");
    ASSERT_NE(word, nullptr);
    auto* text = word->child_as<scene::Text>("Text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), c.word);
    // The transition lasts the bow, and ends in the dark.
    scene::Actor* dark = bow.child("Dark");
    EXPECT_DOUBLE_EQ(dark->state().corners[0].a, 0);
    dark->finishtweening();
    EXPECT_DOUBLE_EQ(dark->state().corners[0].a, 1);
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
  EXPECT_FALSE(intro().JustBowed());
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
