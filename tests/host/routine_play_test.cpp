// The routine on the host's gameplay screen: whose notes are whose on the shared field, and the
// routine's statistics worked out from its two players'.
#include "host/screens/routine_play.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace qlv::host {
namespace {

// The columns split in the middle, so the owner depends on the width as well as the column: column
// 4 is player 2's first of 8 but player 1's last of 10.
TEST(RoutineOwner, EachPlayerHasTheColumnsOfTheirOwnPad) {
  struct Case {
    int column, columns;
    PlayerNumber owner;
  };
  const std::vector<Case> cases{
      {0, 8, PlayerNumber::P1},  {3, 8, PlayerNumber::P1},  {4, 8, PlayerNumber::P2},
      {7, 8, PlayerNumber::P2},  {4, 10, PlayerNumber::P1}, {5, 10, PlayerNumber::P2},
      {9, 10, PlayerNumber::P2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RoutineOwner(c.column, c.columns), c.owner) << c.column << " of " << c.columns;
}

// The holds are the same for every player built here, so a tally shows 2 for one player and 4 for
// two.
PlayerStageStats Stats(TapCounts counts, bool failed, int combo) {
  PlayerStageStats s;
  s.tap_note_scores = std::move(counts);
  s.failed = failed;
  s.max_combo = combo;
  s.radar_actual_holds = 2;
  s.radar_possible_holds = 3;
  return s;
}

TEST(TallyRoutine, CountsAddUpAndTheShareIsOfBothPlayersPoints) {
  const PlayerStageStats p1 = Stats({{TapResult::W1, 40}, {TapResult::W2, 5}}, false, 30);
  const PlayerStageStats p2 = Stats({{TapResult::W1, 20}, {TapResult::Miss, 4}}, true, 12);
  struct Case {
    const char* what;
    // Each part is a player's statistics, the points made and the points possible; an empty part
    // is a player who takes no part.
    std::array<RoutinePart, 2> parts;
    int w1, w2, miss, combo;
    double holds, share;
    bool failed;
  };
  // The points are added before dividing, so both players give 260 / 400 = 0.65, not the mean of
  // 0.8 and 0.4. A sum below zero, or nothing possible, gives 0. The combo is the longer of the
  // two, 30 and not 42, and the routine fails only when nobody who plays is left standing, which
  // an empty routine does not count as.
  const std::vector<Case> cases{
      {"both play", {{{&p1, 200, 250}, {&p2, 60, 150}}}, 60, 5, 4, 30, 4, 260.0 / 400, false},
      {"only player 1", {{{&p1, 200, 250}, {}}}, 40, 5, 0, 30, 2, 0.8, false},
      {"only player 2, who failed", {{{}, {&p2, 60, 150}}}, 20, 0, 4, 12, 2, 0.4, true},
      {"negative points", {{{&p1, -50, 250}, {&p2, -10, 150}}}, 60, 5, 4, 30, 4, 0, false},
      {"nothing possible", {{{&p1, 0, 0}, {&p2, 0, 0}}}, 60, 5, 4, 30, 4, 0, false},
      {"nobody", {{{}, {}}}, 0, 0, 0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerStageStats routine;
    // The score and the grade are not the tally's to set: both must come through it unchanged.
    routine.score = 7;
    routine.grade = "Grade_Tier03";
    routine.tap_note_scores[TapResult::W5] = 9;  // from an earlier tally: counted afresh
    TallyRoutine(c.parts, routine);
    EXPECT_EQ(routine.tap_count(TapResult::W1), c.w1);
    EXPECT_EQ(routine.tap_count(TapResult::W2), c.w2);
    EXPECT_EQ(routine.tap_count(TapResult::Miss), c.miss);
    EXPECT_EQ(routine.tap_count(TapResult::W5), 0);
    EXPECT_EQ(routine.max_combo, c.combo);
    EXPECT_DOUBLE_EQ(routine.radar_actual_holds, c.holds);
    EXPECT_DOUBLE_EQ(routine.percent_dp, c.share);
    EXPECT_EQ(routine.failed, c.failed);
    EXPECT_EQ(routine.score, 7);
    EXPECT_EQ(routine.grade, "Grade_Tier03");
  }
}

}  // namespace
}  // namespace qlv::host
