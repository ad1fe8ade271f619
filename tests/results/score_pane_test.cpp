/*
 * Checks the results score pane from its number formatting up to the texts it shows on screen. The
 * first tests call the pure helpers for padding, label fit and percent text. The fixture then
 * scripts judgments, lets the host play a whole stage and reads the pane or the stored stage
 * record, so player modifiers must be set before Play. The last two tests build their own harness,
 * one for the workout goal bar and one for a routine played by two players.
 */
#include "results/score_pane.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>

#include "app/load_steps.hpp"
#include "core/ex_score.hpp"
#include "core/system.hpp"
#include "host/host.hpp"
#include "host/screens/screen.hpp"
#include "results/context.hpp"
#include "results/results_screen.hpp"
#include "scene/frame.hpp"
#include "scene/text.hpp"
#include "tests/screen_harness.hpp"

namespace qlv::Results {
namespace {

TEST(ScorePane, PossibleValuesDimTheSlashAndLeadingZeros) {
  struct Case {
    double possible;
    const char* text;
    int dimmed;
  };
  // The dimmed count includes the slash: 5 gives "/005" with the slash and two zeros dimmed. The
  // last digit stays lit even for 0, so "/000" dims 3 and not 4. Values are held between 0 and
  // 999, as 1200 and -3 show.
  for (const Case& c : {Case{5, "/005", 3}, Case{123, "/123", 1}, Case{0, "/000", 3},
                        Case{1200, "/999", 1}, Case{42, "/042", 2}, Case{-3, "/000", 3}}) {
    const RolledText t = PossibleText(c.possible);
    EXPECT_EQ(t.text, c.text) << c.possible;
    EXPECT_EQ(t.leading, c.dimmed) << c.possible;
  }
}

TEST(ScorePane, CountsPastFourDigitsMoveAndShrinkTheLabels) {
  struct Case {
    int largest;
    double shift, zoom;
  };
  // Each digit past the fourth adds 11 to the shift and takes 0.1 off the zoom, so the six digits
  // of 123456 give 22 and 0.833 - 0.2 = 0.633.
  for (const Case& c : {Case{0, 0, 0.833}, Case{9999, 0, 0.833}, Case{10000, 11, 0.733},
                        Case{12345, 11, 0.733}, Case{123456, 22, 0.633}}) {
    const LabelFit fit = FitLabels(c.largest);
    EXPECT_DOUBLE_EQ(fit.shift, c.shift) << c.largest;
    EXPECT_NEAR(fit.zoom, c.zoom, 1e-12) << c.largest;
  }
}

TEST(ScorePane, PercentsAreFlooredToTwoDecimals) {
  struct Case {
    double share;
    const char* text;
  };
  // Rounding would turn 0.99999 into a false 100.00. 0.96 has no exact binary form and must still
  // read 96.00, not 95.99.
  for (const Case& c : {Case{1, "100.00"}, Case{0.98765, "98.76"}, Case{0.5, "50.00"},
                        Case{0, "0.00"}, Case{0.99999, "99.99"}, Case{0.96, "96.00"}})
    EXPECT_EQ(PercentText(c.share), c.text) << c.share;
}

TEST(ScorePane, RollingNumbersPadWithDimmedZeros) {
  const RollingGroup& a = RollingNumbers("RollingNumbersEvaluationA");
  EXPECT_EQ(RollText(a, 7).text, "0007");
  EXPECT_EQ(RollText(a, 7).leading, 3);
  // A number wider than the group's four places is shown whole, with nothing left to dim.
  EXPECT_EQ(RollText(a, 12345).text, "12345");
  EXPECT_EQ(RollText(a, 12345).leading, 0);
  const RollingGroup& b = RollingNumbers("RollingNumbersEvaluationB");
  EXPECT_EQ(RollText(b, 0).text, "000");
  EXPECT_TRUE(RollingNumbers("RollingNumbersEvaluationNoDecentsWayOffs").dim_whole);
}

// ---- A stage played through and its results

struct ScorePaneOnScreen : tests::ScreenTest {
  // The player joins before the style is set, and the base SetUp has to run first.
  void SetUp() override {
    ScreenTest::SetUp();
    host.game.join_player(PlayerNumber::P1);
    ASSERT_TRUE(host.game.set_style("single"));
  }
  // Plays the stage with 4 taps W1 at 20 ms (outside the FA+ window), 6 W2, 2 W3, 1 W4, 3 W5
  // and 2 misses after 10 inner Fantastics; every other tap is an inner Fantastic.
  void Play() {
    host::JudgmentScript script;
    for (int i = 0; i < 10; ++i) script.taps.push_back({TapResult::W1, std::nullopt});
    // These entries name no result, only an offset of 0.02 seconds; the W1 comes from judging that
    // offset. They are the taps that tell W1 from W0 in the split record.
    for (int i = 0; i < 4; ++i) script.taps.push_back({TapResult::None, 0.02});
    auto add = [&script](TapResult r, int n) {
      for (int i = 0; i < n; ++i) script.taps.push_back({r, std::nullopt});
    };
    add(TapResult::W2, 6);
    add(TapResult::W3, 2);
    add(TapResult::W4, 1);
    add(TapResult::W5, 3);
    add(TapResult::Miss, 2);
    host.scripting.script_judgments(PlayerNumber::P1, script);
    host.scripting.preselect("Quorlavine Demo/Night Drive", "Medium");
    host.screens.set_new_screen("ScreenSelectMusic");
    host.screens.set_new_screen("ScreenGameplay");
    run_until_screen("ScreenEvaluationStage", 200 * 60);
    run_for(1.5);  // the numbers have rolled up
  }
  // The text of the object at that path in the first copy of pane 1 (the left side's): its own
  // or its first child's.
  std::string PaneText(std::string_view name) {
    // The two bracketed fallbacks can match no expected number, and they tell a wrong path from an
    // object without text when a check fails.
    const scene::Actor* a = find_or_null(PaneFrameName(1, 1) + "/" + std::string(name));
    if (!a) return "(none)";
    if (auto* t = dynamic_cast<const scene::Text*>(a)) return t->text();
    if (a->child_count() > 0)
      if (auto* t = dynamic_cast<const scene::Text*>(a->child_at(0))) return t->text();
    return "(no text)";
  }
};

TEST_F(ScorePaneOnScreen, TheNumbersAreThoseOfTheStagePlayed) {
  // Switches off W4 and W5, yet the script still hands out a W4, so a count exists for a window
  // that is off.
  sys.player(PlayerNumber::P1).ActiveModifiers.TimingWindows = {true, true, true, false, false};
  Play();
  const PlayerStageStats& stats = host.game.current_stage_stats(PlayerNumber::P1);
  EXPECT_EQ(PaneText("Percent"), PercentText(stats.percent_dp));
  char ex[32];
  std::snprintf(ex, sizeof ex, "EX %.2f", CalculateExScore(sys, PlayerNumber::P1).score);
  EXPECT_EQ(PaneText("Ex"), ex);
  EXPECT_EQ(PaneText("Numbers/W2"), "0006");
  EXPECT_EQ(PaneText("Numbers/Miss"), "0002");
  EXPECT_EQ(PaneText("Numbers/W4"), "0001");  // its window is off: the number stays, the label goes
  scene::Frame& labels = find<scene::Frame>("Labels");
  EXPECT_NE(labels.child("W3"), nullptr);
  EXPECT_EQ(labels.child("W4"), nullptr);
  EXPECT_EQ(labels.child("W5"), nullptr);
  EXPECT_NE(labels.child("Miss"), nullptr);
  // Expected texts come from the host's own stats through the formatting helper, so this checks
  // which figure is shown; the format itself is covered above.
  EXPECT_EQ(PaneText("HoldsPossible"), PossibleText(stats.radar_possible_holds).text);
}

TEST_F(ScorePaneOnScreen, TheRecordSplitsTheFantasticsOnlyWhenFaPlusOrExIsShown) {
  struct Case {
    bool fa_window, fa_pane, ex;
    bool split;
  };
  // The split needs the window and the pane together, or EX alone: either FA+ setting without the
  // other leaves W1 whole.
  for (const Case& c : {Case{false, true, false, false}, Case{true, true, false, true},
                        Case{true, false, false, false}, Case{false, false, true, true}}) {
    ActiveModifiers& mods = sys.player(PlayerNumber::P1).ActiveModifiers;
    mods.ShowFaPlusWindow = c.fa_window;
    mods.ShowFaPlusPane = c.fa_pane;
    mods.ShowExScore = c.ex;
    mods.ShowHardExScore = c.ex;
    Play();
    const int stage = StageIndex(sys.context<ResultsContext>());
    const PlayerStageRecord& record = sys.player(PlayerNumber::P1).Stages.Stats.at(stage);
    ASSERT_TRUE(record.judgments);
    const int fantastics = host.game.current_stage_stats(PlayerNumber::P1).tap_count(TapResult::W1);
    EXPECT_EQ(record.judgments->count("W0") == 1, c.split);
    // After a split W1 keeps just the 4 taps scripted at 20 ms and W0 takes the rest, so the two
    // add up to the host's single W1 count. Without one, W1 is that whole count and W0 has no key.
    if (c.split) {
      EXPECT_EQ(record.judgments->at("W1"), 4);
      EXPECT_EQ(record.judgments->at("W0") + record.judgments->at("W1"), fantastics);
    } else {
      EXPECT_EQ(record.judgments->at("W1"), fantastics);
    }
    EXPECT_EQ(*record.showex, c.split && c.ex);
    // The Hard EX line shows only for a player who asked for it.
    EXPECT_EQ(find("HardEx").state().visible, c.ex);
    // Leaves the results before the next case plays another stage.
    host.input.press(PlayerNumber::P1, "Start");
    run_for(1);
  }
}

TEST(ScorePaneWorkout, TheGoalBarFillsToItsShare) {
  struct Case {
    double progress, share;
  };
  // Progress past the goal is capped: 1.3 fills the bar to 1, never beyond its frame. A fresh
  // harness per case keeps the functions defined for one from reaching the next.
  for (const Case c : {Case{0.427, 0.427}, Case{1.3, 1}, Case{0, 0}}) {
    tests::ScreenHarness h;
    h.load();
    System& sys = h.sys;
    // Both functions are in place before the pane is made, so it is built as a workout pane.
    sys.functions.define(fn::Workout::On, [] { return true; });
    sys.functions.define(fn::Workout::Progress,
                         [c](PlayerNumber) { return std::optional<double>(c.progress); });
    std::unique_ptr<scene::Frame> pane = ScorePane::Make(sys.context<ResultsContext>(), PaneArgs{});
    ASSERT_NE(pane, nullptr);
    scene::Actor* fill = pane->child("Progress");
    ASSERT_NE(fill, nullptr);
    // Width times zoom is what shows, whichever of the two the bar animates.
    auto drawn = [fill] { return fill->state().width * fill->state().zoom_x; };
    EXPECT_EQ(drawn(), 0) << c.progress;
    pane->playcommand("On");
    pane->update(0.4);
    // The fill waits first: 0.4 seconds after On it is still empty, and one second more completes
    // it. For 0.427 that is 266 * 0.427 = 113.582 wide.
    EXPECT_EQ(drawn(), 0) << c.progress;
    pane->update(1);
    EXPECT_NEAR(drawn(), 266 * c.share, 1e-9) << c.progress;
  }
}

TEST(ScorePaneRoutine, TheBigPercentIsTheRoutinesOwn) {
  tests::ScreenHarness h;
  h.load();
  host::Host& host = h.host;
  host.game.join_player(PlayerNumber::P1);
  host.game.join_player(PlayerNumber::P2);
  ASSERT_TRUE(host.game.set_style("routine"));
  // Player 2 misses much of a part far smaller than player 1's: the routine's share of both
  // players' dance points is not the mean of their shares.
  host::JudgmentScript misses;
  misses.taps.assign(30, {TapResult::Miss, std::nullopt});
  host.scripting.script_judgments(PlayerNumber::P2, misses);
  host.scripting.preselect("Quorlavine Demo/Paper Lanterns", "Medium");
  host.screens.set_new_screen("ScreenSelectMusic");
  host.screens.set_new_screen("ScreenGameplayShared");
  h.run_until_screen("ScreenEvaluationStage", 200 * 60);
  h.run_for(1.5);
  const PlayerStageStats* routine = host.game.routine_stage_stats();
  ASSERT_NE(routine, nullptr);
  const double mean = (host.game.current_stage_stats(PlayerNumber::P1).percent_dp +
                       host.game.current_stage_stats(PlayerNumber::P2).percent_dp) /
                      2;
  // Guards the test itself: if both figures gave the same text, the checks below could not tell
  // the routine's percent from the mean.
  ASSERT_NE(PercentText(routine->percent_dp), PercentText(mean));
  std::vector<scene::Actor*> stack{host.screens.top()->root()};
  std::vector<std::string> percents;
  // Walks the whole actor tree with a stack of its own. Skipping a pane before its children are
  // pushed leaves out everything beneath it.
  while (!stack.empty()) {
    scene::Actor* a = stack.back();
    stack.pop_back();
    // Only the score pane's: the other panes' "Percent" texts show other figures.
    const std::string& name = a->name();
    // Matches "Pane" followed by a digit, except names that begin "Pane1_". Other names starting
    // with "Pane" are still walked. The cast matters because isdigit is undefined for a negative
    // char.
    if (name.size() > 4 && name.rfind("Pane", 0) == 0 &&
        std::isdigit(static_cast<unsigned char>(name[4])) && name.rfind("Pane1_", 0) != 0)
      continue;
    if (auto* t = dynamic_cast<scene::Text*>(a); t && a->name() == "Percent")
      percents.push_back(t->text());
    for (std::size_t i = 0; i < a->child_count(); ++i) stack.push_back(a->child_at(i));
  }
  // Without a text found, the loop below would pass having checked nothing.
  ASSERT_FALSE(percents.empty());
  for (const std::string& shown : percents) EXPECT_EQ(shown, PercentText(routine->percent_dp));
}

}  // namespace
}  // namespace qlv::Results
