/*
 * Checks the numbers behind the FA+ pane: a fixture stages a finished play for player one, and the
 * test reads the rows that FaPlusCounts derives from it. The counts come from two places, the
 * host's stage statistics and the player's own stage record, so both are filled before the call.
 */
#include "results/fa_plus_pane.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/colors.hpp"
#include "core/system.hpp"
#include "host/host.hpp"
#include "results/context.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"

namespace qlv::Results {
namespace {

struct FaPlusCountsTest : tests::ScreenTest {
  void Stage(int w1, int w0, int w4, int w5) {
    host.game.join_player(P1);
    ASSERT_TRUE(host.game.set_style("single"));
    PlayerStageStats& stats = host.game.mutable_stage_stats(P1);
    stats = PlayerStageStats{};
    stats.tap_note_scores[TapResult::W1] = w1;
    stats.tap_note_scores[TapResult::W2] = 20;
    stats.tap_note_scores[TapResult::W4] = w4;
    stats.tap_note_scores[TapResult::W5] = w5;
    stats.tap_note_scores[TapResult::Miss] = 3;
    stats.percent_dp = 0.9512;
    ExCounts ex;
    ex.W0_total = w0;
    // The stage being played has the index one past the stages already played.
    sys.player(P1).Stages.Stats[sys.global().Stages.PlayedThisGame + 1].ex_counts = ex;
  }
};

TEST_F(FaPlusCountsTest, TheFantasticsSplitAtTheInnerWindowAndOffWindowsCountNothing) {
  Stage(412, 300, 4, 2);
  FaPlusNumbers n = FaPlusCounts(sys.context<ResultsContext>(), P1);
  EXPECT_EQ(n.rows[0].key, "W0");
  EXPECT_EQ(n.rows[0].count, 300);
  // The 412 W1 hits include the 300 inner ones, so the second row keeps 412 - 300 = 112.
  EXPECT_EQ(n.rows[1].count, 112);
  EXPECT_EQ(n.rows[2].count, 20);
  EXPECT_EQ(n.rows[4].count, 4);
  EXPECT_EQ(n.rows[6].count, 3);
  EXPECT_EQ(n.rows[0].color, ColorFromHex("#21CCE8"));
  EXPECT_EQ(n.rows[1].color, ColorFromHex("#ffffff"));
  EXPECT_EQ(n.percent_text, "95.12");
  EXPECT_FALSE(n.ex_large);
  // Windows 4 and 5 off: their rows count 0 in the off colour; Miss stays.
  sys.player(P1).ActiveModifiers.TimingWindows = {true, true, true, false, false};
  sys.player(P1).ActiveModifiers.ShowExScore = true;
  // The numbers are a snapshot, so they are taken again after the modifiers change.
  n = FaPlusCounts(sys.context<ResultsContext>(), P1);
  for (std::size_t i : {4u, 5u}) {
    EXPECT_FALSE(n.rows[i].window_on) << n.rows[i].key;
    EXPECT_EQ(n.rows[i].count, 0) << n.rows[i].key;
    EXPECT_EQ(n.rows[i].color, ColorFromHex("#2a3566")) << n.rows[i].key;
  }
  EXPECT_TRUE(n.rows[6].window_on);
  EXPECT_TRUE(n.ex_large);
}

}  // namespace
}  // namespace qlv::Results
