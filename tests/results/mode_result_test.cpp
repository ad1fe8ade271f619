/*
 * Checks the strip that sums up a battle or a survival course on the evaluation screen. The first
 * three tests feed tables of inputs to the functions that build the battle line, the survival line
 * and the strip's size. The screen tests fill in the game state, open ScreenEvaluationStage and
 * read the strip's actors by path. That state has to be in place before the screen opens, and the
 * expected lines there come from the same text functions, so the tables are what pin the exact
 * wording.
 */
#include "results/mode_result.hpp"

#include <gtest/gtest.h>

#include "core/system.hpp"
#include "host/host.hpp"
#include "host/screens/screen.hpp"
#include "host/songs/courses.hpp"
#include "look/look.hpp"
#include "scene/frame.hpp"
#include "scene/text.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"

namespace qlv::Results {
namespace {

TEST(ModeResultText, ABattleNamesTheWinnerOrADrawAndTheTugInWholePercent) {
  struct Case {
    const char* what;
    StageResult p1;
    std::optional<double> tug;
    const char* p2_tag;
    const char* text;
  };
  // The tug is player 1's share and is printed first whoever wins, so 0.2 with a loss reads 20%
  // then 80%. Each side is rounded by itself: 0.625 gives 62.5 and 37.5, which become 63 and 38
  // and add up to 101.
  const Case cases[] = {
      {"player 1 beats the computer, halves rounded up", StageResult::Win, 0.625, "CPU",
       "P1 WINS   63% \u2013 38%"},
      {"the computer beats player 1", StageResult::Lose, 0.2, "CPU", "CPU WINS   20% \u2013 80%"},
      {"player 2 wins without the tug's share", StageResult::Lose, std::nullopt, "P2", "P2 WINS"},
      {"a draw without the share", StageResult::Draw, std::nullopt, "P2", "DRAW"},
      {"a share past the ends is clamped", StageResult::Win, 1.7, "P2", "P1 WINS   100% \u2013 0%"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BattleLineText(c.p1, c.tug, "P1", c.p2_tag, "WINS", "DRAW"), c.text) << c.what;
}

TEST(ModeResultText, SurvivalReadsMinutesSecondsWithHundredthsAndTheSongsPassed) {
  struct Case {
    double alive;
    int passed, total;
    const char* text;
  };
  // 187.25 seconds are 3 minutes and 7.25 seconds. Minutes do not carry into hours: 3725.5 is 62
  // times 60 plus 5.5, so it reads 62:05.50.
  const Case cases[] = {
      {187.25, 2, 4, "P1   Time 3:07.25   Songs 2 / 4"},
      {59.999, 0, 0, "P1   Time 1:00.00   Songs 0 / 0"},  // rounded before it is split
      {-3, 0, 3, "P1   Time 0:00.00   Songs 0 / 3"},      // never below 0
      {3725.5, 12, 12, "P1   Time 62:05.50   Songs 12 / 12"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SurvivalLineText("P1", "Time", c.alive, "Songs", c.passed, c.total), c.text)
        << c.alive;
}

TEST(ModeResultSize, PortraitGrowsTheLinesAndKeepsTheStripOnTheScreen) {
  struct Case {
    bool battle, portrait;
    double screen;
    std::size_t lines;
    double width, height, zoom;
  };
  // Heights are 12 of padding plus the lines: 30 for a battle, 22 for each survival line, with
  // only the line part multiplied by 1.3 in portrait. At 480 the grown width of 380.38 fits; at
  // 360 it does not, so the strip stops at 320 while the zoom still grows.
  const Case cases[] = {
      {true, false, 854, 1, 292.6, 42, 0.8},
      {false, false, 854, 2, 292.6, 56, 0.62},
      {true, true, 480, 1, 292.6 * 1.3, 12 + 39, 0.8 * 1.3},
      {false, true, 360, 2, 320, 12 + 2 * 22 * 1.3, 0.62 * 1.3},  // narrower than 1.3 banners
  };
  for (const Case& c : cases) {
    const ModeResultSize s = SizeModeResult(c.battle, c.portrait, c.screen, c.lines);
    EXPECT_NEAR(s.width, c.width, 1e-9);
    EXPECT_NEAR(s.height, c.height, 1e-9);
    EXPECT_NEAR(s.zoom, c.zoom, 1e-9);
  }
}

struct ModeResultScreen : tests::ScreenTest {
  void Join(std::initializer_list<PlayerNumber> players) { join_on_demo_song(players); }
  void Open() {
    host.screens.set_new_screen("ScreenEvaluationStage");
    host.frame();
  }
  // Whether the line's halo is in that colour (its alpha is the halo's own).
  bool GlowsIn(int n, const Color& c) {
    const Color& g = find("QLVModeResult/Line" + std::to_string(n) + "/Glow")
                         .state()
                         .corner(scene::Corner::TopLeft);
    return g.r == c.r && g.g == c.g && g.b == c.b;
  }
  std::string Line(int n) {
    return find<scene::Text>("QLVModeResult/Line" + std::to_string(n) + "/Text").text();
  }
};

TEST_F(ModeResultScreen, OutsideBattleAndSurvivalThereIsNoStrip) {
  Join({P1});
  Open();
  EXPECT_EQ(find<scene::Frame>("QLVModeResult").child_count(), 0u);
}

TEST_F(ModeResultScreen, ABattleShowsTheWinnerInTheirColourWithTheTugAfterTheStage) {
  Join({P1, P2});
  host.game.set_play_mode(PlayMode::Battle);
  // Player 2's steps pulled the tug their way during the stage, which has ended.
  host.gameplay.set_battle_on(true);
  // The battle has to have begun before the steps are judged, and it is ended before the share is
  // read, which shows that the share outlives the battle.
  host.gameplay.battle().begin();
  JudgmentEvent step;
  step.tap = TapResult::W1;
  for (int i = 0; i < 5; ++i) host.gameplay.battle().judged(P2, step);
  host.gameplay.end_battle();
  const double share = *host.gameplay.tug_life_percent_p1();
  // Guards the setup: had the five steps not moved the tug towards player 2, the line compared
  // below would prove little.
  ASSERT_LT(share, 0.5);
  host.game.mutable_stage_stats(P1).stage_result = StageResult::Lose;
  Open();
  // The word for a draw can stay empty here because the result is a loss.
  EXPECT_EQ(Line(1), BattleLineText(StageResult::Lose, share, "P1", "P2",
                                    host.theme.get_string("QLVBattle", "Wins"), ""));
  // A reverse search limited to position 0 returns 0 only if the text starts with "P2 ".
  EXPECT_EQ(Line(1).rfind("P2 ", 0), 0u);
  EXPECT_TRUE(GlowsIn(1, Look::PlayerColor(P2)));
  EXPECT_FALSE(has("QLVModeResult/Line2"));
  // Invisible and large as the results come on; settled after the call-out.
  EXPECT_EQ(find("QLVModeResult").state().corner(scene::Corner::TopLeft).a, 0);
  run_for(2.1);
  EXPECT_DOUBLE_EQ(find("QLVModeResult").state().zoom_x, 1);
  EXPECT_DOUBLE_EQ(find("QLVModeResult").state().corner(scene::Corner::TopLeft).a, 1);
}

TEST_F(ModeResultScreen, SurvivalShowsEachPlayersTimeAndSongsOfTheCourse) {
  Join({P1, P2});
  host.game.change_play_mode(PlayMode::Oni);
  const host::HostCourse* course = host.courses.find("Quorlavine Demo/Night Shift");
  ASSERT_TRUE(course);
  ASSERT_TRUE(host::StartCourse(host.game, host.songs, *course, host.log));
  // Both players' lines are checked against this one total, taken from player 1's trail.
  const int total = static_cast<int>(host.game.current_trail(P1)->entries.size());
  host.game.mutable_stage_stats(P1).alive_seconds = 187.25;
  host.game.mutable_stage_stats(P1).songs_passed = 2;
  // Player 2's songs_passed is left alone, and the line is expected to count 0 songs.
  host.game.mutable_stage_stats(P2).alive_seconds = 12;
  Open();
  const std::string time = host.theme.get_string("QLVSurvival", "TimeSurvived");
  const std::string songs = host.theme.get_string("QLVSurvival", "SongsCleared");
  EXPECT_EQ(Line(1), SurvivalLineText("P1", time, 187.25, songs, 2, total));
  EXPECT_NE(Line(1).find("3:07.25"), std::string::npos);
  EXPECT_EQ(Line(2), SurvivalLineText("P2", time, 12, songs, 0, total));
  EXPECT_TRUE(GlowsIn(1, Look::PlayerColor(P1)));
  EXPECT_TRUE(GlowsIn(2, Look::PlayerColor(P2)));
}

}  // namespace
}  // namespace qlv::Results
