#include "host/play/score_keeper.hpp"

#include <gtest/gtest.h>

namespace qlv::host {
namespace {

JudgmentEvent Tap(TapResult r) {
  JudgmentEvent e;
  e.player = PlayerNumber::P1;
  e.tap = r;
  e.add_note({1, NoteType::Tap, r, false});
  return e;
}

JudgmentEvent Mine(TapResult r) {
  JudgmentEvent e = Tap(r);
  e.notes[0].type = NoteType::Mine;
  return e;
}

JudgmentEvent Hold(HoldResult h) {
  JudgmentEvent e = Tap(TapResult::W1);
  e.notes[0].type = NoteType::HoldHead;
  e.hold = h;
  return e;
}

TEST(ScoreKeeper, CountsEachJudgmentByItsKind) {
  PlayerStageStats stats;
  stats.tap_note_scores[TapResult::W5] = 7;  // an earlier stage's: emptied
  ScoreKeeper keeper(stats);
  keeper.set_possible_points(50);
  for (TapResult r : {TapResult::W1, TapResult::W1, TapResult::W2, TapResult::W3, TapResult::Miss,
                      TapResult::W1, TapResult::W4})
    keeper.count(Tap(r), false);
  keeper.count(Mine(TapResult::HitMine), false);
  keeper.count(Mine(TapResult::AvoidMine), false);
  keeper.count(Hold(HoldResult::Held), false);
  keeper.count(Hold(HoldResult::Held), true);
  keeper.count(Hold(HoldResult::LetGo), false);

  TapCounts expected;
  expected[TapResult::W1] = 3;
  expected[TapResult::W2] = 1;
  expected[TapResult::W3] = 1;
  expected[TapResult::W4] = 1;
  expected[TapResult::Miss] = 1;
  expected[TapResult::HitMine] = 1;
  EXPECT_EQ(stats.tap_note_scores, expected);
  EXPECT_EQ(stats.radar_actual_mines, 1);
  EXPECT_EQ(stats.radar_actual_holds, 1);
  EXPECT_EQ(stats.radar_actual_rolls, 1);
  // 3 * 5 + 4 + 2 - 12 - 6 (the mine) + 2 * 5 (the holds held)
  EXPECT_DOUBLE_EQ(keeper.dance_points(), 13);
  EXPECT_DOUBLE_EQ(stats.percent_dp, 13.0 / 50);
  EXPECT_EQ(stats.max_combo, 4);
  EXPECT_EQ(keeper.combo(), 0);  // a Decent breaks it
  EXPECT_FALSE(keeper.full_combo());
  EXPECT_EQ(keeper.worst(), 4);
}

TEST(ScoreKeeper, TheComboCountsTapsAndTheMissesRunOfMisses) {
  PlayerStageStats stats;
  ScoreKeeper keeper(stats);
  EXPECT_EQ(keeper.count(Tap(TapResult::W1), false).combo->before, 0);
  const ScoreKeeper::Counted second = keeper.count(Tap(TapResult::W3), false);
  ASSERT_TRUE(second.combo);
  EXPECT_EQ(second.combo->before, 1);
  EXPECT_EQ(second.combo->combo, 2);
  EXPECT_TRUE(second.life.life);
  // A hold's result leaves the combo be.
  EXPECT_FALSE(keeper.count(Hold(HoldResult::LetGo), false).combo);
  EXPECT_EQ(keeper.combo(), 2);
  EXPECT_TRUE(keeper.full_combo());
  EXPECT_EQ(keeper.worst(), 3);
  keeper.count(Tap(TapResult::Miss), false);
  keeper.count(Tap(TapResult::Miss), false);
  EXPECT_EQ(keeper.combo(), 0);
  EXPECT_EQ(keeper.misses(), 2);
  keeper.count(Tap(TapResult::W2), false);
  EXPECT_EQ(keeper.misses(), 0);
  EXPECT_EQ(keeper.combo(), 1);
}

TEST(ScoreKeeper, TheLifeMeterMovesTheHealthAndAFailedMeterStaysEmpty) {
  PlayerStageStats stats;
  ScoreKeeper keeper(stats);
  EXPECT_DOUBLE_EQ(keeper.life(), 0.5);
  struct Step {
    double delta;
    bool life, health;
    HealthState after;
  };
  const Step steps[] = {
      {0, false, false, HealthState::Alive}, {-0.3, true, true, HealthState::Danger},
      {0.9, true, true, HealthState::Hot},   {0.5, false, false, HealthState::Hot},  // held at 1
      {-2, true, true, HealthState::Dead},   {0.5, false, false, HealthState::Dead},
  };
  for (const Step& s : steps) {
    const ScoreKeeper::LifeChange changed = keeper.change_life(s.delta);
    EXPECT_EQ(changed.life, s.life) << s.delta;
    EXPECT_EQ(changed.health, s.health) << s.delta;
    EXPECT_EQ(keeper.health(), s.after) << s.delta;
  }
  EXPECT_DOUBLE_EQ(keeper.life(), 0);
  EXPECT_TRUE(stats.failed);
  EXPECT_DOUBLE_EQ(ScoreKeeper::LifeDeltaOf(Hold(HoldResult::LetGo)), -0.08);
  EXPECT_DOUBLE_EQ(ScoreKeeper::LifeDeltaOf(Mine(TapResult::HitMine)), -0.16);
}

// A row of `notes` taps judged `r`.
JudgmentEvent Row(TapResult r, int notes) {
  JudgmentEvent e = Tap(r);
  for (int i = 1; i < notes; ++i) e.add_note({i + 1, NoteType::Tap, r, false});
  return e;
}

TEST(ScoreKeeper, HandsCountOnceSteppedOn) {
  struct Case {
    TapResult r;
    int notes;
    double hands;
  };
  for (const Case& c : {Case{TapResult::W1, 3, 1}, Case{TapResult::W5, 4, 1},
                        Case{TapResult::Miss, 3, 0}, Case{TapResult::W1, 2, 0}}) {
    PlayerStageStats stats;
    ScoreKeeper keeper(stats);
    keeper.count(Row(c.r, c.notes), false);
    EXPECT_EQ(stats.radar_actual_hands, c.hands) << c.notes;
  }
}

TEST(ScoreKeeper, TheLifeIsSampledWhereverItMoved) {
  PlayerStageStats stats;
  stats.life_record = {{99, 1}};  // an earlier stage's: emptied
  ScoreKeeper keeper(stats);
  keeper.reserve_life(8);
  keeper.record_life(0);
  keeper.count(Tap(TapResult::W4), false);  // the meter stays where it was
  keeper.record_life(1);
  keeper.count(Tap(TapResult::Miss), false);
  keeper.record_life(2);
  const std::vector<LifeSample> expected = {{0, 0.5}, {2, 0.5 - 0.08}};
  EXPECT_EQ(stats.life_record, expected);
  const LifeSample* before = stats.life_record.data();
  for (int i = 0; i < 6; ++i) {
    keeper.count(Tap(TapResult::W1), false);
    keeper.record_life(3 + i);
  }
  EXPECT_EQ(stats.life_record.data(), before);  // within the room reserved
  EXPECT_EQ(stats.life_record.size(), 8u);
}

TEST(ScoreKeeper, DisqualifiedOnlyUnderThePreference) {
  PlayerOptions plain, little, mirror;
  little.set("Little", 1);
  mirror.set("Mirror", 1);
  struct Case {
    bool preference;
    const PlayerOptions* options;
    PlayerController who;
    bool disqualified;
  };
  const Case cases[] = {
      {true, &plain, PlayerController::Human, false},
      {true, &mirror, PlayerController::Human, false},  // the same notes, turned
      {true, &little, PlayerController::Human, true},
      {true, &plain, PlayerController::Autoplay, true},
      {false, &little, PlayerController::Autoplay, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Disqualifies(c.preference, *c.options, c.who), c.disqualified)
        << c.preference << " " << static_cast<int>(c.who);
}

}  // namespace
}  // namespace qlv::host
