/*
 * Checks the bookkeeping of a stage at two depths. The first tests feed plain functions with
 * tables of judgments or inputs and need no System: the EX counts, offsets, columns, fail time,
 * give-up and white count. TrackerPieces then puts the real trackers on a scene and sends them
 * judgments as host messages, which end in the player's current stage record. The EX counts change
 * there at once, while offsets and columns are read after Off. The fixture therefore makes an
 * empty record, builds the trackers and plays On before a test sends its first judgment.
 */
#include "gameplay/stage_trackers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/system.hpp"
#include "host/host.hpp"
#include "platform/json.hpp"
#include "scene/scene.hpp"
#include "tests/judgment_messages.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

// One event stands for a whole row: with columns = 2 it is a jump, one judgment that carries two
// notes. Columns are numbered from 1.
JudgmentEvent Tap(TapResult r, double offset = 0, int columns = 1) {
  JudgmentEvent e;
  e.player = P1;
  e.tap = r;
  e.offset = offset;
  for (int c = 1; c <= columns; ++c) e.add_note({c, NoteType::Tap, r, false});
  return e;
}

// The end of a hold still carries the W1 of its head. Code that counts taps has to look at the
// hold result first, or the head would be counted twice.
JudgmentEvent Hold(HoldResult h) {
  JudgmentEvent e;
  e.player = P1;
  e.tap = TapResult::W1;
  e.hold = h;
  e.add_note({1, NoteType::HoldHead, TapResult::W1, h == HoldResult::Held});
  return e;
}

// ---- EX counts

TEST(ExCounts, EachJudgmentCountsWhereItBelongs) {
  struct Case {
    const char* what;
    JudgmentEvent event;
    bool itg, w0, w010;
    ExCounts expected;
    bool changed;
  };
  // Builds the expected counts from a short function that sets the fields in question and leaves
  // the others at their defaults.
  auto counts = [](auto set) {
    ExCounts c;
    set(c);
    return c;
  };
  // The three flags are given by the caller and decide where a W1 goes; the offset is not asked.
  // In both windows it raises W0 and W010 with their totals, in the wider one W0 and its total, in
  // neither W1. Outside ITG a judgment moves up one place, W1 to W0 and W5 to W4, and the W0 total
  // stays at 0.
  const std::vector<Case> cases{
      {"W1 in W0 and W010", Tap(TapResult::W1, 0.009), true, true, true,
       counts([](ExCounts& c) { c.W0 = c.W0_total = c.W010 = c.W010_total = 1; }), true},
      {"W1 in W0 only", Tap(TapResult::W1, 0.012), true, true, false,
       counts([](ExCounts& c) { c.W0 = c.W0_total = 1; }), true},
      {"white W1", Tap(TapResult::W1, 0.02), true, false, false,
       counts([](ExCounts& c) { c.W1 = 1; }), true},
      {"W3", Tap(TapResult::W3, 0.08), true, false, false, counts([](ExCounts& c) { c.W3 = 1; }),
       true},
      {"miss", Tap(TapResult::Miss), true, false, false, counts([](ExCounts& c) { c.Miss = 1; }),
       true},
      {"mine hit", Tap(TapResult::HitMine), true, false, false,
       counts([](ExCounts& c) { c.HitMine = 1; }), true},
      {"mine avoided", Tap(TapResult::AvoidMine), true, false, false, ExCounts{}, false},
      {"FA+ W1 is W0", Tap(TapResult::W1), false, false, false,
       counts([](ExCounts& c) { c.W0 = 1; }), true},
      {"FA+ W5 is W4", Tap(TapResult::W5), false, false, false,
       counts([](ExCounts& c) { c.W4 = 1; }), true},
      {"held", Hold(HoldResult::Held), true, true, true, counts([](ExCounts& c) { c.Held = 1; }),
       true},
      {"let go", Hold(HoldResult::LetGo), true, false, false,
       counts([](ExCounts& c) { c.LetGo = 1; }), true},
      {"never started", Hold(HoldResult::MissedHold), true, false, false,
       counts([](ExCounts& c) { c.LetGo = 1; }), true},
      {"other hold result", Hold(HoldResult::Other), true, false, false, ExCounts{}, false},
  };
  for (const Case& c : cases) {
    ExCounts got;
    // The return value tells whether anything was counted: false for an avoided mine and for a
    // hold result that is neither held nor dropped.
    EXPECT_EQ(AddToExCounts(got, c.event, c.itg, c.w0, c.w010), c.changed) << c.what;
    // Compared as JSON, so a count that rose in the wrong place shows up beside the expected one.
    EXPECT_EQ(ToJson(got), ToJson(c.expected)) << c.what;
  }
}

// ---- Offsets

TEST(Offsets, TimedTapsAreKeptMissesAsMissHoldsNot) {
  // A row made of hold heads only, used below to show what the last argument of OffsetEntryOf
  // does.
  JudgmentEvent heads = Tap(TapResult::W2, -0.03, 2);
  for (std::size_t i = 0; i < heads.note_count; ++i) heads.notes[i].type = NoteType::HoldHead;
  JudgmentEvent untimed = Tap(TapResult::W1);
  untimed.offset.reset();

  auto entry = OffsetEntryOf(Tap(TapResult::W2, -0.03), 12.5, true);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->second, 12.5);
  EXPECT_EQ(entry->offset, -0.03);
  EXPECT_FALSE(entry->no_step);

  // A miss still gets an entry, so the time of it is kept, but the offset of 0.2 that came with it
  // is dropped.
  entry = OffsetEntryOf(Tap(TapResult::Miss, 0.2), 3, true);
  ASSERT_TRUE(entry);
  EXPECT_FALSE(entry->offset);  // written "Miss"

  EXPECT_TRUE(OffsetEntryOf(Tap(TapResult::CheckpointHit), 1, true)->no_step);
  // The last argument says whether hold heads count as steps. The same row is a step with true and
  // is marked no_step with false.
  EXPECT_FALSE(OffsetEntryOf(heads, 1, true)->no_step);
  EXPECT_TRUE(OffsetEntryOf(heads, 1, false)->no_step);
  // Two kinds leave no entry at all: the end of a hold, and a hit that came without an offset.
  EXPECT_FALSE(OffsetEntryOf(Hold(HoldResult::Held), 1, true));
  EXPECT_FALSE(OffsetEntryOf(untimed, 1, true));
}

// ---- Columns

TEST(Columns, EveryJudgedNoteCountsInItsColumn) {
  // The vector counts from 0 and the notes' columns from 1, so column 1 is cols[0]. The vector is
  // kept through the test, and later checks include what earlier steps added.
  std::vector<ColumnCount> cols(4);
  AddToColumns(cols, Tap(TapResult::W2, 0.03, 2), false, false);  // a jump
  EXPECT_EQ(cols[0].W[2], 1);
  EXPECT_EQ(cols[1].W[2], 1);
  EXPECT_EQ(cols[2].W[2], 0);

  // W0 apart only with the pane that shows it.
  AddToColumns(cols, Tap(TapResult::W1, 0.01), true, false);
  EXPECT_EQ(cols[0].W[1], 1);
  AddToColumns(cols, Tap(TapResult::W1, 0.01), true, true);
  EXPECT_EQ(cols[0].W[0], 1);

  // A rescued early Way Off that ends W2; one that ends inside W0.
  JudgmentEvent rescued = Tap(TapResult::W2, 0.03);
  rescued.early_result = TapResult::W5;
  AddToColumns(cols, rescued, false, false);
  EXPECT_EQ(cols[0].Early[2], 1);
  EXPECT_EQ(cols[0].Early[5], 1);
  JudgmentEvent best = Tap(TapResult::W1, 0.005);
  best.early_result = TapResult::W4;
  AddToColumns(cols, best, true, false);
  // Early[0] rises though the last argument is false: that argument holds back W[0], as seen
  // above, but not the early count.
  EXPECT_EQ(cols[0].Early[0], 1);
  EXPECT_EQ(cols[0].Early[4], 1);

  // A miss while holding, but not for a lift; mines and other columns are skipped.
  JudgmentEvent held_miss = Tap(TapResult::Miss);
  held_miss.notes[0].held = true;
  AddToColumns(cols, held_miss, false, false);
  JudgmentEvent lift = held_miss;
  lift.notes[0].type = NoteType::Lift;
  AddToColumns(cols, lift, false, false);
  // Both misses came with the foot held down, and both count as misses. The lift is left out of
  // the second number, since lifting off is what it asks for.
  EXPECT_EQ(cols[0].Miss, 2);
  EXPECT_EQ(cols[0].MissBecauseHeld, 1);
  JudgmentEvent odd = Tap(TapResult::W3);
  // Column 9 lies outside the four and must be passed over, not used as an index. The mine in
  // column 3 carries a W3 and still may not count.
  odd.notes[0] = {9, NoteType::Tap, TapResult::W3, false};
  odd.add_note({3, NoteType::Mine, TapResult::W3, false});
  AddToColumns(cols, odd, false, false);
  EXPECT_EQ(cols[2].W[3], 0);

  // Taken here, before the loop below, which works on vectors of its own; the last two checks
  // therefore describe cols.
  const Value v = ColumnJudgmentsValue(cols);
  EXPECT_EQ(v.as_table().array.size(), 4u);
  // Holding on: every hold result after its head (which carries the head again) adds nothing.
  for (HoldResult h : {HoldResult::Held, HoldResult::LetGo, HoldResult::MissedHold}) {
    std::vector<ColumnCount> one(1);
    JudgmentEvent head = Tap(TapResult::W1);
    head.notes[0].type = NoteType::HoldHead;
    AddToColumns(one, head, false, false);
    JudgmentEvent end = Hold(h);
    // A hold that was never started carries a miss on its note too, and that must not reach the
    // column's misses either.
    if (h == HoldResult::MissedHold) end.tap = end.notes[0].result = TapResult::Miss;
    AddToColumns(one, end, false, false);
    EXPECT_EQ(one[0].W[1], 1) << static_cast<int>(h);
    EXPECT_EQ(one[0].Miss + one[0].MissBecauseHeld, 0) << static_cast<int>(h);
  }
  // The value is a script table, so at(1) is the first column, cols[0].
  EXPECT_EQ(v.at(1).get("W2").as_number(), 2);  // the jump and the rescued step
  EXPECT_EQ(v.at(1).get("Early").get("W5").as_number(), 1);
}

// ---- Fail time

TEST(FailTime, DeathPointAndMeasure) {
  std::vector<int> notes(50, 8);
  notes[40] = 16;
  notes[41] = 12;
  const std::vector<SegmentRecord> segments{{0, 32, true}, {32, 48, false}};
  FailTimeInputs in;
  in.rate = 1.5;
  in.visible_seconds = 60;
  // Beat 161 lies in measure 40, counted from 0. The segment runs from 32 to 48, which makes it
  // the ninth of 16 measures: 40 - 32 + 1 = 9. Times are divided by the rate: 60 / 1.5 = 40 and
  // 120 / 1.5 = 80, and their ratio is 0.5.
  in.visible_beat = 40 * 4 + 1;
  in.song_last_second = 120;
  in.notes_per_measure = notes;
  in.measures = segments;
  FailTime t = FailTimeOf(in);
  EXPECT_DOUBLE_EQ(t.DeathSecond, 40);
  EXPECT_DOUBLE_EQ(t.TotalSeconds, 80);
  EXPECT_DOUBLE_EQ(t.GraphPercentage, 0.5);
  EXPECT_EQ(t.DeathMeasures, "9/16");

  // The segment is the same as before, so it is the number of notes in the measure itself that
  // takes the text away.
  in.visible_beat = 41 * 4;  // 12 notes: not a stream measure
  EXPECT_FALSE(FailTimeOf(in).DeathMeasures);
  in.visible_beat = 900;  // past the chart
  EXPECT_FALSE(FailTimeOf(in).DeathMeasures);
}

TEST(FailTime, ACourseCountsTheSongsBefore) {
  FailTimeInputs in;
  in.course = true;
  in.trail_last_seconds = {100, 50, 150};
  // The index counts from 0, so two songs lie behind: 100 + 50 + 30 = 180 seconds of the course's
  // 300.
  in.course_index = 2;
  in.visible_seconds = 30;
  FailTime t = FailTimeOf(in);
  EXPECT_DOUBLE_EQ(t.DeathSecond, 180);
  EXPECT_DOUBLE_EQ(t.TotalSeconds, 300);
  EXPECT_DOUBLE_EQ(t.GraphPercentage, 180.0 / 300.0);
}

TEST(FailTime, NoLengthGivesZeroNeverNaN) {
  struct Case {
    double last_second, rate;
  };
  // Covers a length of zero and below as well as a rate of zero, below zero and NaN. The check
  // that the total is at least 0 also catches a NaN, because comparisons with NaN are false.
  for (const Case& c : std::vector<Case>{{0, 1}, {-5, 1}, {0, 0}, {10, -1}, {10, NAN}}) {
    FailTimeInputs in;
    in.song_last_second = c.last_second;
    in.rate = c.rate;
    in.visible_seconds = 3;
    const FailTime t = FailTimeOf(in);
    EXPECT_TRUE(std::isfinite(t.GraphPercentage)) << c.last_second << " " << c.rate;
    EXPECT_TRUE(std::isfinite(t.DeathSecond));
    EXPECT_GE(t.TotalSeconds, 0);
    if (c.last_second <= 0) {
      EXPECT_EQ(t.GraphPercentage, 0);
    }
  }
  // A course without songs has a length of 0, and the percentage must come out as 0 instead of
  // dividing by it.
  FailTimeInputs empty_course;
  empty_course.course = true;
  EXPECT_EQ(FailTimeOf(empty_course).GraphPercentage, 0);
}

// ---- Give up and white count

TEST(GiveUp, EarlyEndsAndUnfinishedCourses) {
  struct Case {
    GiveUpInputs in;
    bool expected;
  };
  // The first value is the engine's own word. Where it has none, the position decides: 50 of 100
  // seconds is giving up, 100 of 100 is not. A course adds its own rule, with songs counted from
  // 0: ending on song 0 of 3 is giving up even though the engine says no, on song 2 it is not. A
  // workout overrules them, even the engine's yes.
  const std::vector<Case> cases{
      {{std::nullopt, 50, 100, false, 0, 0, false}, true},
      {{std::nullopt, 100, 100, false, 0, 0, false}, false},
      {{false, 50, 100, false, 0, 0, false}, false},  // the engine's word counts
      {{true, 100, 100, false, 0, 0, false}, true},
      {{false, 100, 100, true, 0, 3, false}, true},  // course song 1 of 3
      {{false, 100, 100, true, 2, 3, false}, false},
      {{true, 50, 100, false, 0, 0, true}, false},  // a Workout keeps what it burned
  };
  for (const Case& c : cases) EXPECT_EQ(IsGiveUp(c.in), c.expected);
}

TEST(WhiteCount, AHundredPercentNeverRaisesTheKeptCount) {
  // The second kept score has 0 whites but only 99%. If it counted, the first result below would
  // be 0 instead of 1.
  const std::vector<KeptHighScore> kept{{1.0, 1}, {0.99, 0}};
  EXPECT_EQ(WhiteCountToKeep(3, 1.0, true, kept), 1);
  EXPECT_EQ(WhiteCountToKeep(3, 1.0, false, kept), 3);  // a guest keeps no scores
  EXPECT_EQ(WhiteCountToKeep(3, 0.99, true, kept), 3);  // only 100% scores count
  // The kept count is a ceiling and not a replacement: 0 is below 1 already and stays.
  EXPECT_EQ(WhiteCountToKeep(0, 1.0, true, kept), 0);
}

// ---- The pieces on a system

// The system with no load steps of its own, player 1 in.
struct TrackerPieces : tests::ScreenTest {
  // The base is built before the members, so the host already exists when the scene takes its
  // messages.
  TrackerPieces() : ScreenTest({.load_steps = [](System&) {}, .joined = {P1}}) {}
  scene::Scene scene{host.messages};
  // A plain pointer into the scene, which holds the actor; it is set in SetUp.
  scene::Actor* trackers = nullptr;
  tests::MessageSpy heard = spy();  // from the trackers' start on
  std::vector<Value> ex_messages() const { return heard.all("ExCountsChanged"); }

  void SetUp() override {
    ScreenTest::SetUp();
    Song song;
    song.dir = "Group/Song";
    song.last_second = 100;
    Steps steps;
    steps.radar = {10, 0, 0, 0};
    song.steps.push_back(steps);
    // The pointers given to the game lead to the song as stored in the host, not to the local one,
    // which is gone when SetUp returns.
    host.game.set_current_song(&host.songs.add_song(song));
    host.game.set_current_steps(P1, &host.game.current_song()->steps.front());
    // The record has to exist before the trackers are built and start to write to it.
    MakeEmptyStageRecord(sys, P1);
    trackers = &scene.attach(StageTrackers(sys, P1, TrackerSet::Gameplay));
    // Drops what the building sent, so that the tests can count messages exactly.
    heard.clear();
    trackers->playcommand("On");
  }
  void judge(const JudgmentEvent& e) { tests::BroadcastJudgment(host.messages, e); }
  PlayerStageRecord& record() { return CurrentStageRecord(sys, P1); }
};

TEST_F(TrackerPieces, EngineJudgmentsReachTheRecordScriptsDoNot) {
  judge(Tap(TapResult::W1, 0.009));
  judge(Tap(TapResult::W2, 0.03, 2));
  // The same message sent by a script must not count, nor may the judgment of player 2 after it:
  // only two of the four reach the record.
  host.messages.broadcast_from_script("Judgment", JudgmentParams(Tap(TapResult::W1)));
  JudgmentEvent other = Tap(TapResult::W1);
  other.player = P2;
  judge(other);
  ASSERT_TRUE(record().ex_counts);
  EXPECT_EQ(record().ex_counts->W0, 1);
  EXPECT_EQ(record().ex_counts->W2, 1);
  EXPECT_EQ(record().ex_counts->W1, 0);
  ASSERT_EQ(ex_messages().size(), 2u);
  EXPECT_EQ(ex_messages().back().get("ExCounts").get("W2").as_number(), 1);
  // Ten steps make 35 points possible, 3.5 each. The W0 brings 3.5 and the jump, one W2, brings 2:
  // 5.5 of 35 is 15.71%.
  EXPECT_DOUBLE_EQ(ex_messages().back().get("ActualPossible").as_number(), 35);
  EXPECT_DOUBLE_EQ(ex_messages().back().get("ExScore").as_number(), 15.71);

  host.game.set_music_seconds(80);
  trackers->playcommand("Off");
  // The jump is one entry among the offsets, but it counts in both of its columns, and so column 2
  // has a W2.
  ASSERT_EQ(record().sequential_offsets.size(), 2u);
  EXPECT_EQ(record().column_judgments.at(2).get("W2").as_number(), 1);
  EXPECT_TRUE(record().duration);
}

TEST_F(TrackerPieces, AutoplayCountsNoExButOffsetsAndColumns) {
  host.game.set_controller(P1, PlayerController::Autoplay);
  judge(Tap(TapResult::W1));
  // The counts exist and stay at zero. The sum covers both places where a W1 could have gone.
  EXPECT_EQ(record().ex_counts->W1 + record().ex_counts->W0, 0);
  EXPECT_TRUE(ex_messages().empty());
  trackers->playcommand("Off");
  EXPECT_EQ(record().sequential_offsets.size(), 1u);
}

TEST_F(TrackerPieces, AReplayResetStartsOverAndSaysSo) {
  judge(Tap(TapResult::W3));
  host.messages.broadcast("ReplayReset");
  EXPECT_EQ(record().ex_counts->W3, 0);
  // One message for the W3 and one for the reset, which lets listeners show the score of 0 at
  // once.
  ASSERT_EQ(ex_messages().size(), 2u);
  EXPECT_EQ(ex_messages().back().get("ExScore").as_number(), 0);
  trackers->playcommand("Off");
  // Played after the reset, Off writes an empty list, so the offsets gathered before it are
  // forgotten and not merely hidden.
  EXPECT_TRUE(record().sequential_offsets.empty());
}

TEST_F(TrackerPieces, DeathIsRecordedOnceDead) {
  host.game.set_music_seconds(50);
  // A health state other than Dead must leave the record without a time of death.
  Value alive = Value::table();
  alive.as_table().set("PlayerNumber", "PlayerNumber_P1");
  alive.as_table().set("HealthState", "HealthState_Danger");
  host.messages.broadcast("HealthStateChanged", alive);
  EXPECT_FALSE(record().DeathSecond);
  Value dead = Value::table();
  dead.as_table().set("PlayerNumber", "PlayerNumber_P1");
  dead.as_table().set("HealthState", "HealthState_Dead");
  host.messages.broadcast("HealthStateChanged", dead);
  EXPECT_DOUBLE_EQ(*record().DeathSecond, 50);
  // 50 seconds into a song of 100, as the fixture made it.
  EXPECT_DOUBLE_EQ(*record().GraphPercentage, 0.5);
}

TEST_F(TrackerPieces, CasualBuildsOnlyTimeAndFailTime) {
  // The mode is read while the trackers are built, so it is set before each call.
  sys.global().GameMode = "Casual";
  const auto casual = StageTrackers(sys, P1, TrackerSet::Gameplay);
  EXPECT_EQ(casual->child_count(), 2u);
  sys.global().GameMode = "ITG";
  EXPECT_EQ(StageTrackers(sys, P1, TrackerSet::Replay)->child_count(), 3u);
}

TEST_F(TrackerPieces, OnlyAPassedPlayKeepsItsWhiteCount) {
  struct Case {
    bool failed;
    int expected;
  };
  for (const Case c : {Case{false, 2}, Case{true, -1}}) {
    PlayerStageStats& stats = host.game.mutable_stage_stats(P1);
    stats = PlayerStageStats{};
    stats.tap_note_scores[TapResult::W1] = 3;
    stats.failed = c.failed;
    stats.score = -1;
    // The whites are the W1 less those inside the W0 window: 3 - 1 = 2. With failed set nothing is
    // written, and the score stays at -1.
    record().ex_counts->W0_total = 1;
    WriteWhiteCounts(sys);
    EXPECT_EQ(host.game.current_stage_stats(P1).score, c.expected) << c.failed;
  }
}

TEST_F(TrackerPieces, GivingUpFailsEveryEnabledPlayer) {
  scene::Actor& check = scene.attach(FailOnHoldStart(sys));
  // Without the engine's word the position decides, and 40 of 100 seconds counts as giving up.
  host.gameplay.set_gave_up(std::nullopt);
  host.game.set_music_seconds(40);  // before the song's end
  check.playcommand("Off");
  EXPECT_TRUE(host.game.current_stage_stats(P1).failed);
}

}  // namespace
}  // namespace qlv
