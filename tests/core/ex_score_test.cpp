/*
 * Scores one worked play through the EX and Hard EX calculations, then varies the chart, counts,
 * modifiers, mode and weights. SetUp loads the system, makes a one-chart song current for P1 and
 * records the worked counts under the stage being played. A calculation takes those recorded
 * counts unless a test passes its own, sets the earned points against what the chart offers, and
 * floors the percentage to two decimals. The judgment test also fills the host's stage statistics,
 * because the results counts draw on both records.
 */
#include "core/ex_score.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "core/colors.hpp"
#include "core/system.hpp"
#include "host/host.hpp"
#include "tests/player_numbers.hpp"

namespace qlv {
namespace {

// The worked play: W0 90, W1 8, W2 2, Held 9, LetGo 1, HitMine 1, W010 60.
ExCounts WorkedCounts() {
  // EX points: 90 x 3.5 + 8 x 3 + 2 x 2 + 9 held - 1 mine = 351. The chart of 100 taps and 10
  // holds offers 100 x 3.5 + 10 = 360, so the score is 97.50.
  ExCounts c;
  c.W0 = 90;
  c.W1 = 8;
  c.W2 = 2;
  c.Held = 9;
  c.LetGo = 1;
  c.HitMine = 1;
  c.W010 = 60;
  return c;
}

Song SongWithChart(RadarValues radar) {
  Song song;
  song.dir = "Group/Worked";
  song.title = "Worked";
  Steps steps;
  steps.radar = radar;
  song.steps.push_back(steps);
  return song;
}

struct ExScoreTest : ::testing::Test {
  host::Host host;
  System sys{host.services()};

  void SetUp() override {
    sys.load();
    UseChart({100, 10, 0, 5});
    RecordCounts(WorkedCounts());
  }
  void UseChart(RadarValues radar) {
    // Clearing drops the song that the current steps point into, so the pointer has to be set
    // again from the list's new entry.
    host.songs.clear();
    host.songs.add_song(SongWithChart(radar));
    host.game.set_current_steps(P1, &host.songs.songs().back()->steps.front());
  }
  // The counts of the stage being played.
  void RecordCounts(const ExCounts& c) {
    sys.player(P1).Stages.Stats[sys.global().Stages.PlayedThisGame + 1].ex_counts = c;
  }
  void SetNoMines(bool on) {
    PlayerOptions o = host.game.player_options(P1, ModsLevel::Preferred);
    o.set("NoMines", on ? 1 : 0);
    host.game.set_player_options(P1, ModsLevel::Preferred, o);
  }
};

TEST_F(ExScoreTest, WorkedPlayScoresExactly) {
  const ExScoreResult ex = CalculateExScore(sys, P1);
  EXPECT_EQ(ex, (ExScoreResult{97.50, 351, 360}));
  EXPECT_EQ(CalculateHardExScore(sys, P1), 92.77);
  // Hard EX: 60 x 3.5 for W010, 3 for each of the other 38 in W0 and W1, 1 for each W2, then 9
  // held less 1 mine: 210 + 114 + 2 + 8 = 334.
  const ExScoreResult hard =
      HardExScoreOf(WorkedCounts(), {100, 10, 0, 5}, sys.tl().HardExWeights, false);
  EXPECT_EQ(hard, (ExScoreResult{92.77, 334, 360}));
}

TEST_F(ExScoreTest, RemovedMinesCountAsHit) {
  SetNoMines(true);
  // The chart's five mines come off on top of the recorded hit: 351 - 5 = 346, and 334 - 5 = 329
  // for Hard EX.
  EXPECT_EQ(CalculateExScore(sys, P1), (ExScoreResult{96.11, 346, 360}));
  EXPECT_EQ(CalculateHardExScore(sys, P1), 91.38);
}

TEST_F(ExScoreTest, ScoresAreFlooredNeverRounded) {
  ExCounts c = WorkedCounts();
  c.HitMine = 0;  // 352 / 360 = 0.97777...
  EXPECT_EQ(CalculateExScore(sys, P1, &c).score, 97.77);
  EXPECT_EQ(FlooredPercent(2, 3), 66.66);
  EXPECT_EQ(FlooredPercent(1, 1), 100.0);
}

TEST_F(ExScoreTest, PerfectPlay) {
  UseChart({100, 8, 2, 5});
  ExCounts c;
  c.W0 = 100;
  c.Held = 10;
  c.W010 = 100;
  EXPECT_EQ(CalculateExScore(sys, P1, &c), (ExScoreResult{100.0, 360, 360}));
  EXPECT_EQ(CalculateHardExScore(sys, P1, &c), 100.0);
  // Hard EX reaches 100 only when every tap is also a W010.
  c.W010 = 99;
  EXPECT_EQ(CalculateExScore(sys, P1, &c).score, 100.0);
  // One tap drops from 3.5 to 3 points: 359.5 / 360 = 0.99861...
  EXPECT_EQ(CalculateHardExScore(sys, P1, &c), 99.86);
}

TEST_F(ExScoreTest, ScoresNeverGoNegativeOrNotANumber) {
  struct Case {
    const char* what;
    std::optional<RadarValues> chart;  // nothing: the player has no current chart
    ExCounts counts;
  };
  ExCounts mines;
  mines.W0 = 2;
  mines.HitMine = 50;
  ExCounts few;
  few.W0 = 3;
  // The first case earns 2 x 3.5 - 50 = -43 of 7 points and must stop at 0; the others have no
  // possible points to divide by.
  const std::vector<Case> cases{
      {"many mines on a short chart", RadarValues{2, 0, 0, 60}, mines},
      {"a chart without taps, holds or rolls", RadarValues{0, 0, 0, 0}, few},
      {"no chart at all", std::nullopt, few},
  };
  for (const Case& c : cases) {
    if (c.chart)
      UseChart(*c.chart);
    else
      host.game.set_current_steps(P1, nullptr);
    for (bool no_mines : {false, true}) {
      SetNoMines(no_mines);
      const double ex = CalculateExScore(sys, P1, &c.counts).score;
      const double hard = CalculateHardExScore(sys, P1, &c.counts);
      EXPECT_EQ(ex, 0) << c.what;
      EXPECT_EQ(hard, 0) << c.what;
      EXPECT_TRUE(std::isfinite(ex) && std::isfinite(hard)) << c.what;
    }
  }
  // Without taps the earned points still come back, the possible ones 0.
  UseChart({0, 0, 0, 0});
  SetNoMines(false);
  EXPECT_EQ(CalculateExScore(sys, P1, &few), (ExScoreResult{0, 10.5, 0}));
}

// W010 is a part of W0 and W1 together, so it is capped at their sum, 90 + 8 = 98.
TEST_F(ExScoreTest, W010AboveTheFantasticsCountsAsTheFantastics) {
  ExCounts capped = WorkedCounts();
  capped.W010 = 98;
  ExCounts over = WorkedCounts();
  over.W010 = 500;
  EXPECT_EQ(CalculateHardExScore(sys, P1, &over), CalculateHardExScore(sys, P1, &capped));
  EXPECT_EQ(CalculateHardExScore(sys, P1, &capped), FlooredPercent(98 * 3.5 + 2 + 9 - 1, 360));
}

TEST_F(ExScoreTest, NoScoresInCasualModeOrWithoutCounts) {
  sys.global().GameMode = "Casual";
  EXPECT_EQ(CalculateExScore(sys, P1), ExScoreResult{});
  EXPECT_EQ(CalculateHardExScore(sys, P1), 0);
  sys.global().GameMode = "ITG";
  // The record of the stage being played has no counts once a stage has been played.
  sys.global().Stages.PlayedThisGame = 1;
  // RecordCounts wrote slot 0 + 1 = 1 and the lookup now goes to slot 2: the result is the default
  // one, not an error.
  EXPECT_EQ(CalculateExScore(sys, P1), ExScoreResult{});
  EXPECT_EQ(CalculateHardExScore(sys, P1), 0);
  // Counts that are passed need no record.
  const ExCounts c = WorkedCounts();
  EXPECT_EQ(CalculateExScore(sys, P1, &c).score, 97.5);
}

TEST_F(ExScoreTest, ActualW0WeightAndTheWeightTables) {
  sys.tl().ExWeights.W0 = 3;
  // Possible 100 x 3 + 10 with the table's weight, 360 with the actual one.
  EXPECT_EQ(CalculateExScore(sys, P1).possible, 310);
  EXPECT_EQ(CalculateExScore(sys, P1, nullptr, true), (ExScoreResult{97.5, 351, 360}));
  // Hard EX has its own weights.
  EXPECT_EQ(CalculateHardExScore(sys, P1), 92.77);
}

TEST_F(ExScoreTest, CourseModeScoresAgainstTheWholeTrail) {
  Trail trail;
  // One entry is enough, since the totals come from the trail's radar: the entry's chart alone
  // would give 360, not 720.
  trail.entries.push_back({host.songs.songs().front(), &host.songs.songs().front()->steps[0]});
  trail.radar = {200, 20, 0, 10};  // two charts together
  host.game.set_course_mode(true);
  host.game.set_current_trail(P1, trail);
  EXPECT_EQ(CalculateExScore(sys, P1).possible, 200 * 3.5 + 20);
  // P1 still has current steps, but a course without a trail does not fall back to them.
  host.game.set_current_trail(P1, std::nullopt);
  EXPECT_EQ(CalculateExScore(sys, P1).score, 0);
}

struct StageResults {
  int w1, w2, w3, w4, w5, miss;
  double holds_held, rolls_held, mines_avoided;
};

void SetStage(host::Host& host, const StageResults& r) {
  PlayerStageStats& s = host.game.mutable_stage_stats(P1);
  s.tap_note_scores = {{TapResult::W1, r.w1}, {TapResult::W2, r.w2}, {TapResult::W3, r.w3},
                       {TapResult::W4, r.w4}, {TapResult::W5, r.w5}, {TapResult::Miss, r.miss}};
  s.radar_actual_holds = r.holds_held;
  s.radar_actual_rolls = r.rolls_held;
  // This figure counts avoided mines, so the hits are the chart's total less this.
  s.radar_actual_mines = r.mines_avoided;
}

TEST_F(ExScoreTest, JudgmentCountsForTheResultsPanes) {
  UseChart({100, 10, 3, 5});
  ExCounts c = WorkedCounts();
  c.W0_total = 90;
  RecordCounts(c);
  // The engine's W1 of 98 holds both the 90 W0 and the 8 W1. Its W2 is 0 while the recorded counts
  // say 2, so the 0 expected below shows which record is used.
  SetStage(host, {98, 0, 0, 1, 0, 1, 9, 2, 4});

  struct Case {
    std::array<bool, 5> windows;
    bool w4, w5;
  };
  for (const Case& k : std::vector<Case>{{{true, true, true, true, true}, true, true},
                                         {{true, true, true, false, true}, false, true},
                                         {{true, true, true, false, false}, false, false}}) {
    sys.player(P1).ActiveModifiers.TimingWindows = k.windows;
    const ExJudgmentCounts got = GetExJudgmentCounts(sys, P1);
    EXPECT_EQ(got.W0, 90);
    EXPECT_EQ(got.W1, 8);
    EXPECT_EQ(got.W2, 0);
    EXPECT_EQ(got.W3, 0);
    // A window that is off yields no value, which differs from a count of 0.
    EXPECT_EQ(got.W4.has_value(), k.w4);
    EXPECT_EQ(got.W5.has_value(), k.w5);
    if (k.w4) {
      EXPECT_EQ(got.W4, 1);
    }
    EXPECT_EQ(got.Miss, 1);
    EXPECT_EQ(got.totalSteps, 100);
    EXPECT_EQ(got.Holds, 9);
    EXPECT_EQ(got.totalHolds, 10);
    EXPECT_EQ(got.Rolls, 2);
    EXPECT_EQ(got.totalRolls, 3);
    EXPECT_EQ(got.Mines, 1);  // five mines, four avoided
    EXPECT_EQ(got.totalMines, 5);
  }

  // The chart as played had no mines.
  SetNoMines(true);
  const ExJudgmentCounts no_mines = GetExJudgmentCounts(sys, P1);
  // The stage still records four avoided mines; the hits must not become 0 - 4.
  EXPECT_EQ(no_mines.Mines, 0);
  EXPECT_EQ(no_mines.totalMines, 0);

  // Outside "ITG" only the totals and the hold, mine and roll counts.
  sys.global().GameMode = "FA+";
  const ExJudgmentCounts fa = GetExJudgmentCounts(sys, P1);
  EXPECT_FALSE(fa.W0 || fa.W1 || fa.W2 || fa.W3 || fa.W4 || fa.W5 || fa.Miss);
  EXPECT_EQ(fa.totalSteps, 100);
  EXPECT_EQ(fa.Holds, 9);
}

TEST(HardExColorTest, IsOpaqueMagenta) {
  EXPECT_EQ(HardExColor, ColorFromHex("#FF00CC"));
}

}  // namespace
}  // namespace qlv
