#include "stage/song_seams.hpp"

#include <gtest/gtest.h>

#include "core/system.hpp"
#include "host/host.hpp"
#include "look/load_steps.hpp"
#include "look/show/show.hpp"
#include "look/transitions.hpp"
#include "scene/text.hpp"
#include "stage/bow_layer.hpp"
#include "stage/context.hpp"
#include "stage/load_steps.hpp"
#include "stage/song_intro.hpp"
#include "stage/stage_show.hpp"
#include "tests/stage/stage_fixture.hpp"

namespace qlv {
namespace {

// The theme's own screens, with the look's and the stage's load steps.
struct SongSeamsTest : testing_stage::StageOnTheTheme {
  Stage::SongIntro& intro() { return Stage::Intro(cx); }
  void Show(const char* screen) {
    host.screens.set_new_screen(screen);
    host.frame();
  }
};

TEST_F(SongSeamsTest, ASongBeginsWithTheBuild) {
  // Nobody plays here, so the screen goes (through the bow) at its first frame: look at once.
  host.screens.set_new_screen("ScreenGameplay");
  EXPECT_TRUE(intro().Time());
  EXPECT_TRUE(intro().Wrapped());
}

TEST_F(SongSeamsTest, TheBowLayerBowsAsTheScreenStartsLeaving) {
  struct Case {
    bool p1_failed, p2_failed, bow_failed;
    const char* word;
  };
  for (const Case& c : {Case{true, true, true, "FAILED"}, Case{true, false, false, "CLEARED"}}) {
    host.game.join_player(PlayerNumber::P1);
    host.game.join_player(PlayerNumber::P2);
    host.game.mutable_stage_stats(PlayerNumber::P1).failed = c.p1_failed;
    host.game.mutable_stage_stats(PlayerNumber::P2).failed = c.p2_failed;
    // The screen's tree: its HUD, and the bow as its leaving transition.
    scene::Frame screen = scene::Frame::make().name("ScreenGameplay");
    scene::Actor& p1 = screen.add(scene::Frame::make().name("PlayerP1"));
    scene::Frame& bow = screen.add(std::move(*Stage::BowLayer(cx)));
    bow.playcommand("On");
    EXPECT_TRUE(intro().BowTime());
    EXPECT_EQ(intro().Failed(), c.bow_failed);
    EXPECT_FALSE(p1.state().visible);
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

TEST_F(SongSeamsTest, TheScreensWithoutABowOnlyFadeToBlack) {
  for (const char* name : {"ScreenGameplayPractice", "ScreenGameplaySyncMachine",
                           "ScreenDemonstration", "ScreenGameplayShared"}) {
    scene::Frame screen = scene::Frame::make().name(name);
    scene::Actor& p1 = screen.add(scene::Frame::make().name("PlayerP1"));
    scene::Frame& bow = screen.add(std::move(*Stage::BowLayer(cx)));
    bow.playcommand("On");
    EXPECT_FALSE(intro().BowTime()) << name;
    EXPECT_TRUE(p1.state().visible) << name;
    EXPECT_TRUE(Transitions::TakeBlack(sys)) << name;
    // The black waits 0.5 s, then fades in over 1 s.
    scene::Actor* dark = bow.child("Dark");
    dark->update(0.5);
    EXPECT_DOUBLE_EQ(dark->state().corners[0].a, 0) << name;
    dark->update(0.5);
    EXPECT_NEAR(dark->state().corners[0].a, 0.5, 1e-9) << name;
    dark->update(0.5);
    EXPECT_DOUBLE_EQ(dark->state().corners[0].a, 1) << name;
  }
}

// The screens that take a bow, and the routine's, which does not.
class SongCues : public SongSeamsTest, public testing::WithParamInterface<const char*> {};

TEST_P(SongCues, TheSongPlaysThePlainBeatUntilItIsHeardThenItsHeardCues) {
  const char* screen = GetParam();
  host.game.join_player(PlayerNumber::P1);
  ASSERT_TRUE(host.game.set_style("single"));
  Song song;
  song.dir = "Group/Song";
  song.music_length = 60;
  song.last_second = 60;
  song.steps.emplace_back();
  host.game.set_current_song(&host.songs.add_song(song));  // 120 beats a minute
  host.game.set_current_steps(PlayerNumber::P1, &host.game.current_song()->steps.front());
  host.screens.set_new_screen(screen);
  ASSERT_EQ(top_screen(), screen);
  auto steps_over = [this](double seconds) {
    const int before = Show::Update(sys).steps;
    run_frames(static_cast<int>(seconds * 60));
    return Show::Update(sys).steps - before;
  };
  // Through the lead-in, before the engine has heard the song: the plain beat, a kick a beat at
  // most (four beats in two seconds).
  const int plain = steps_over(2);
  EXPECT_GT(plain, 0);
  EXPECT_LE(plain, 4);
  // Then the song's own cues, whatever the plain beat would play: a kick on every sixteenth.
  LightCueTrack heard;
  heard.kick.assign(4000, '9');
  heard.energy.assign(1000, '5');
  host.music.hear_cues(heard, 0);
  host.frame();
  EXPECT_EQ(steps_over(1), 8);
  // Heard once: a later track changes nothing.
  host.music.hear_cues(LightCueTrack{}, 0);
  EXPECT_EQ(steps_over(1), 8);
}
INSTANTIATE_TEST_SUITE_P(Screens, SongCues,
                         testing::Values("ScreenGameplay", "ScreenGameplayShared"),
                         [](const auto& info) { return std::string(info.param).substr(6); });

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
