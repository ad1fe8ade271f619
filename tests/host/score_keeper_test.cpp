/*
 * Judgments built by hand are fed to the classes that score a stage, and the results are read
 * back. A ScoreKeeper writes into the PlayerStageStats it was made with, so the tests check the
 * keeper's own answers and those statistics side by side. Its life is a meter from 0 to 1 until
 * use_time_life turns it into a clock of seconds, whose gains a course may set in text.
 * BattleState takes the same events through judged, which fills the meters and launches attacks,
 * while advance is what runs the attacks down.
 */
#include "host/play/score_keeper.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/play/battle.hpp"
#include "host/play/time_life.hpp"
#include "host/songs/courses.hpp"

namespace qlv::host {
namespace {

// The note goes in with the event, so the helpers below can change notes[0] without checking that
// it is there.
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

// The event still carries W1 as its tap, as a held note's head would. Counting must go by the hold
// result and not add that W1 a second time.
JudgmentEvent Hold(HoldResult h) {
  JudgmentEvent e = Tap(TapResult::W1);
  e.notes[0].type = NoteType::HoldHead;
  e.hold = h;
  return e;
}

// The combo runs W1, W1, W2, W3 to 4, drops to 0 at the Miss, climbs to 1 and drops again at the
// W4, so the longest is 4 while the current one is 0.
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
  // The second argument marks the hold as a roll: this one adds to the rolls, and the one before
  // it to the holds.
  keeper.count(Hold(HoldResult::Held), true);
  keeper.count(Hold(HoldResult::LetGo), false);

  // The whole map is compared, so a count left from before would show. The avoided mine gets no
  // entry, and neither do the W1 taps carried by the three hold events.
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
  // The share is of the 50 points set above: 13 / 50 = 0.26.
  EXPECT_DOUBLE_EQ(stats.percent_dp, 13.0 / 50);
  EXPECT_EQ(stats.max_combo, 4);
  EXPECT_EQ(keeper.combo(), 0);  // a Decent breaks it
  EXPECT_FALSE(keeper.full_combo());
  // The worst judgment is the W4, as 4; the Miss does not push it further.
  EXPECT_EQ(keeper.worst(), 4);
}

TEST(ScoreKeeper, TheComboCountsTapsAndTheMissesRunOfMisses) {
  PlayerStageStats stats;
  ScoreKeeper keeper(stats);
  // What count returns tells of the combo before and after the step, and holds no combo at all
  // when the event does not touch it.
  EXPECT_EQ(keeper.count(Tap(TapResult::W1), false).combo->before, 0);
  const ScoreKeeper::Counted second = keeper.count(Tap(TapResult::W3), false);
  ASSERT_TRUE(second.combo);
  EXPECT_EQ(second.combo->before, 1);
  EXPECT_EQ(second.combo->combo, 2);
  EXPECT_TRUE(second.life.life);
  // A hold's result leaves the combo be.
  EXPECT_FALSE(keeper.count(Hold(HoldResult::LetGo), false).combo);
  EXPECT_EQ(keeper.combo(), 2);
  // Letting go of a hold does not spoil a full combo either; only the taps decide it here.
  EXPECT_TRUE(keeper.full_combo());
  EXPECT_EQ(keeper.worst(), 3);
  keeper.count(Tap(TapResult::Miss), false);
  keeper.count(Tap(TapResult::Miss), false);
  EXPECT_EQ(keeper.combo(), 0);
  EXPECT_EQ(keeper.misses(), 2);
  // One good tap ends the run of misses and starts the combo at 1, so the two are not above zero
  // together.
  keeper.count(Tap(TapResult::W2), false);
  EXPECT_EQ(keeper.misses(), 0);
  EXPECT_EQ(keeper.combo(), 1);
}

TEST(ScoreKeeper, TheLifeMeterMovesTheHealthAndAFailedMeterStaysEmpty) {
  PlayerStageStats stats;
  ScoreKeeper keeper(stats);
  EXPECT_DOUBLE_EQ(keeper.life(), 0.5);
  // The two flags say whether this step moved the meter and whether it changed the health state,
  // not what they are now.
  struct Step {
    double delta;
    bool life, health;
    HealthState after;
  };
  // From 0.5 the meter goes to 0.2, then to 1 (1.1 is cut off), stays there, and falls to 0. Once
  // dead it takes no more life, so the last 0.5 changes nothing.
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
  // Tap has already added the first note, so the loop starts at 1 and the row ends with exactly
  // the number asked for.
  for (int i = 1; i < notes; ++i) e.add_note({i + 1, NoteType::Tap, r, false});
  return e;
}

// A hand is a row of three notes or more, and counts as one however wide it is. Even a W5 counts
// as stepped on; a Miss does not.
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
  // No sample is taken at 1, since the W4 left the life at 0.5. The Miss takes 0.08, which gives
  // 0.42 at 2.
  const std::vector<LifeSample> expected = {{0, 0.5}, {2, 0.5 - 0.08}};
  EXPECT_EQ(stats.life_record, expected);
  const LifeSample* before = stats.life_record.data();
  // Six more samples join the two above and fill the 8 reserved. An unchanged data pointer shows
  // that recording did not allocate during play.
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
  // With the preference on, either the option or autoplay is enough to disqualify. With it off,
  // both together are not.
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

TEST(TimeGains, ReadFromACourseOverTheUsualOnes) {
  std::string problem;
  // Spaces around an entry and a leading plus sign are accepted.
  const std::optional<TimeGains> read =
      ParseTimeGains("W1:1, Miss:-5 ,LetGo:-3, Held:+0.5", problem);
  ASSERT_TRUE(read) << problem;
  EXPECT_EQ(read->of(TapResult::W1), 1);
  EXPECT_EQ(read->of(TapResult::Miss), -5);
  EXPECT_EQ(read->let_go, -3);
  EXPECT_EQ(read->held, 0.5);
  // Those not named keep the usual gains.
  EXPECT_EQ(read->of(TapResult::W2), TimeGains::Usual().of(TapResult::W2));
  // In turn: no seconds, no number, an unknown judgment, one that cannot be given a gain, text
  // after the number, and a number that is not finite.
  for (const char* bad : {"W1", "W1:x", "W9:1", "AvoidMine:1", "W1:1.5s", "Held:nan"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseTimeGains(bad, problem));
    EXPECT_NE(problem.find("StepSeconds"), std::string::npos);
  }
}

TEST(TimeGains, ASurvivalCourseGivesEachSongItsSeconds) {
  std::string problem;
  const auto course = ParseCourse(
      "[Course]\nType=Survival\nStepSeconds=W1:2\n[Song 1]\nSong=A\nGainSeconds=45\n"
      "[Song 2]\nSong=B\n",
      "G", "Clock", problem);
  ASSERT_TRUE(course) << problem;
  // There is one entry for each song, in order, with 0 where a song names no seconds, so the list
  // can be read by the song's index.
  EXPECT_EQ(course->gain_seconds, (std::vector<double>{45, 0}));
  EXPECT_EQ(course->step_seconds.of(TapResult::W1), 2);
  for (const char* bad : {"[Course]\n[Song 1]\nSong=A\nGainSeconds=-4\n",
                          "[Course]\n[Song 1]\nSong=A\nGainSeconds=lots\n",
                          "[Course]\nStepSeconds=W1\n[Song 1]\nSong=A\n"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseCourse(bad, "G", "Clock", problem));
  }
}

TEST(TimeLife, TheClockGivesTakesAndRunsOut) {
  PlayerStageStats stats;
  ScoreKeeper keeper(stats);
  // The clock starts at 0 and gets its first seconds from change_seconds, so being empty cannot by
  // itself mean failure.
  keeper.use_time_life(TimeGains::Usual());
  EXPECT_FALSE(keeper.dead());  // an empty clock before the first song is no failure
  keeper.change_seconds(30);
  EXPECT_EQ(stats.life_remaining_seconds, 30);
  EXPECT_DOUBLE_EQ(keeper.life(), 30 / kTimeLifeFullSeconds);
  struct Case {
    JudgmentEvent e;
    double difference;
  };
  const Case cases[] = {{Tap(TapResult::W1), 0.5},
                        {Tap(TapResult::W3), 0},
                        {Tap(TapResult::Miss), -4},
                        {Hold(HoldResult::Held), 0.25},
                        {Hold(HoldResult::LetGo), -2}};
  // The cases share one clock, so their order matters: 30.5, 30.5, 26.5, 26.75, then 24.75.
  // Counting alone moves it, without a call to change_seconds.
  double left = 30;
  for (const Case& c : cases) {
    const ScoreKeeper::Counted counted = keeper.count(c.e, false);
    left += c.difference;
    EXPECT_TRUE(counted.life.life);  // every judged step is a change, even one of 0
    EXPECT_EQ(counted.life.seconds, c.difference);
    EXPECT_DOUBLE_EQ(stats.life_remaining_seconds, left);
  }
  const ScoreKeeper::LifeChange out = keeper.change_seconds(-100);
  EXPECT_TRUE(out.health);
  EXPECT_TRUE(keeper.dead());
  EXPECT_TRUE(stats.failed);
  EXPECT_EQ(stats.life_remaining_seconds, 0);
  // A failed clock stays empty.
  keeper.change_seconds(10);
  EXPECT_EQ(stats.life_remaining_seconds, 0);
}

TEST(Battle, TheTugMovesAndAFilledLevelLaunchesAnAttack) {
  BattleState b;
  b.begin();
  EXPECT_EQ(b.tug_p1(), 0.5);
  b.judged(PlayerNumber::P1, Tap(TapResult::W1));
  EXPECT_GT(b.tug_p1(), 0.5);
  b.judged(PlayerNumber::P2, Tap(TapResult::W1));
  b.judged(PlayerNumber::P2, Tap(TapResult::W1));
  EXPECT_LT(b.tug_p1(), 0.5);
  // Twenty W1 fill a level (0.05 each): the twentieth launches a level-1 attack at player 2.
  b.begin();
  std::optional<BattleState::Launch> launch;
  int judged = 0;
  // The bound of 100 keeps the test from hanging if no attack is ever launched.
  while (!launch && judged < 100) {
    launch = b.judged(PlayerNumber::P1, Tap(TapResult::W1));
    ++judged;
  }
  ASSERT_TRUE(launch);
  EXPECT_EQ(judged, 20);
  EXPECT_EQ(launch->target, PlayerNumber::P2);
  EXPECT_EQ(launch->attacker, PlayerNumber::P1);
  EXPECT_EQ(launch->level, 1);
  ASSERT_EQ(b.attacks(PlayerNumber::P2).size(), 1u);
  EXPECT_EQ(b.attacks(PlayerNumber::P2)[0].modifiers, launch->modifiers);
  EXPECT_EQ(b.attacks(PlayerNumber::P2)[0].seconds_left, BattleState::SecondsOf(1));
  // Misses fill nothing.
  EXPECT_FALSE(b.judged(PlayerNumber::P1, Tap(TapResult::Miss)));
  // Launching does not spend the level: it stays at 1 and fills on towards 2.
  EXPECT_EQ(b.level(PlayerNumber::P1), 1);
  // The attack runs down, is listed a second past its end, then goes.
  b.advance(BattleState::SecondsOf(1) + 0.5);
  ASSERT_EQ(b.attacks(PlayerNumber::P2).size(), 1u);
  EXPECT_LT(b.attacks(PlayerNumber::P2)[0].seconds_left, 0);
  b.advance(0.6);
  EXPECT_TRUE(b.attacks(PlayerNumber::P2).empty());
  // A full meter empties again after its level-3 attack.
  while (b.level(PlayerNumber::P1) < 2.95) b.judged(PlayerNumber::P1, Tap(TapResult::W1));
  const auto third = b.judged(PlayerNumber::P1, Tap(TapResult::W1));
  ASSERT_TRUE(third);
  EXPECT_EQ(third->level, 3);
  EXPECT_EQ(b.level(PlayerNumber::P1), 0);
}

TEST(Battle, AnAttacksModifiersAreReadOverThePlayersOptions) {
  struct Case {
    const char* modifiers;
    char speed_type;
    double speed;
    std::vector<std::pair<std::string, double>> mods;  // besides the player's Reverse
  };
  // An attack without a speed leaves the player's C450 alone, and one with a speed replaces both
  // type and value. Names are matched whatever their case, at the full amount of 1.
  const Case cases[] = {
      {"drunk", 'C', 450, {{"Drunk", 1}}},
      {"1.5x, tipsy", 'X', 1.5, {{"Tipsy", 1}}},
      {"2x, boost, drunk", 'X', 2, {{"Boost", 1}, {"Drunk", 1}}},
      {"wave,dark", 'C', 450, {{"Wave", 1}, {"Dark", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.modifiers);
    PlayerOptions o;
    o.speed_type = 'C';
    o.speed = 450;
    o.set("Reverse", 1);
    BattleState::ApplyAttack(c.modifiers, o);
    EXPECT_EQ(o.speed_type, c.speed_type);
    EXPECT_EQ(o.speed, c.speed);
    EXPECT_EQ(o.amount("Reverse"), 1);
    EXPECT_TRUE(o.noteskin.empty());  // a lower-case word is no noteskin here
    for (const auto& [mod, amount] : c.mods) EXPECT_EQ(o.amount(mod), amount) << mod;
  }
}

TEST(Battle, TheAttacksInForceDressTheSideUntilTheyRunOut) {
  BattleState b;
  b.begin();
  PlayerOptions base;
  base.set("Mini", 0.5);
  const int before = b.attack_changes(PlayerNumber::P2);
  // The launching call itself ends the loop, so nothing is left for the body to do.
  while (!b.judged(PlayerNumber::P1, Tap(TapResult::W1))) {
  }
  EXPECT_EQ(b.attack_changes(PlayerNumber::P2), before + 1);
  EXPECT_EQ(b.attack_changes(PlayerNumber::P1), 0);  // nothing landed on the attacker
  // A copy is kept because the next attack takes place 0 in the list.
  const std::string first = b.attacks(PlayerNumber::P2)[0].modifiers;
  PlayerOptions dressed = b.attacked(PlayerNumber::P2, base);
  EXPECT_EQ(dressed.amount("Mini"), 0.5);
  EXPECT_NE(dressed, base);
  EXPECT_EQ(b.attacked(PlayerNumber::P1, base), base);
  // A second attack lands while the first is on: both dress the side.
  while (!b.judged(PlayerNumber::P1, Tap(TapResult::W1))) {
  }
  EXPECT_EQ(b.attack_changes(PlayerNumber::P2), before + 2);
  // The expected options are built in landing order, the older attack first and the newer over it.
  PlayerOptions both = base;
  BattleState::ApplyAttack(first, both);
  BattleState::ApplyAttack(b.attacks(PlayerNumber::P2)[0].modifiers, both);
  EXPECT_EQ(b.attacked(PlayerNumber::P2, base), both);
  // Running out counts once as it ends, not again while it is still listed, and undresses.
  b.advance(BattleState::SecondsOf(2) + 0.1);
  // Two landings and two endings make four changes. No time passed between the launches, so this
  // one advance ends both attacks.
  EXPECT_EQ(b.attack_changes(PlayerNumber::P2), before + 4);
  ASSERT_FALSE(b.attacks(PlayerNumber::P2).empty());
  b.advance(0.2);
  EXPECT_EQ(b.attack_changes(PlayerNumber::P2), before + 4);
  EXPECT_EQ(b.attacked(PlayerNumber::P2, base), base);
}

}  // namespace
}  // namespace qlv::host
