/*
 * Checks that a judgment event survives being written as a message table and read back, both
 * through a new table and through one used before. JudgmentParams builds a fresh table,
 * WriteJudgmentParams fills a given one with the help of spare note tables, and ReadJudgment reads
 * the result of either. The events written over one table must agree in JudgmentShape, which the
 * reuse test confirms before each write. The other tests cover the names of results and what
 * counts as a message at all.
 */
#include "platform/judgment.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace qlv {
namespace {

TEST(Judgment, TheMessageReadsBackAsItWasWritten) {
  JudgmentEvent e;
  e.player = PlayerNumber::P2;
  e.tap = TapResult::W4;
  e.hold = HoldResult::LetGo;
  e.offset = -0.12;
  e.early = true;
  e.early_result = TapResult::W5;
  e.first_track = 2;
  // Columns count from 1 and first_track from 0, so a first_track of 2 goes with column 3.
  e.add_note({3, NoteType::HoldHead, TapResult::W4, true});
  e.add_note({4, NoteType::Lift, TapResult::W4, false});
  const Value params = JudgmentParams(e);
  EXPECT_EQ(params.get("TapNoteScore").as_text(), "TapNoteScore_W4");
  EXPECT_EQ(params.get("Player").as_text(), "PlayerNumber_P2");

  JudgmentEvent back;
  ASSERT_TRUE(ReadJudgment(params, back));
  EXPECT_EQ(back.player, e.player);
  EXPECT_EQ(back.tap, e.tap);
  EXPECT_EQ(back.hold, e.hold);
  EXPECT_EQ(back.offset, e.offset);
  EXPECT_TRUE(back.early);
  EXPECT_EQ(back.early_result, TapResult::W5);
  EXPECT_EQ(back.first_track, 2);
  ASSERT_EQ(back.note_count, 2u);  // the empty columns before them are skipped
  EXPECT_EQ(back.notes[0].column, 3);
  EXPECT_EQ(back.notes[0].type, NoteType::HoldHead);
  EXPECT_TRUE(back.notes[0].held);
  EXPECT_EQ(back.notes[1].type, NoteType::Lift);
}

// Events of one shape written in turn over one table (its notes' tables passed among the spares)
// read back as each was, with no note left from the one before.
TEST(Judgment, ATableWrittenOverReadsBackAsTheLatestEvent) {
  auto tap = [](TapResult r, double offset, std::vector<int> columns) {
    JudgmentEvent e;
    e.player = PlayerNumber::P1;
    e.tap = r;
    e.offset = offset;
    e.first_track = columns.front() - 1;
    for (int c : columns) e.add_note({c, NoteType::Tap, r, false});
    return e;
  };
  // The note counts run 1, 2, 1, 4, 1, 1, so the reused table has to shrink as well as grow. After
  // the four-note event, the one with column 4 alone must leave nothing behind in columns 1 to 3.
  const JudgmentEvent events[] = {
      tap(TapResult::W1, 0.001, {1}), tap(TapResult::Miss, 0.2, {2, 4}),
      tap(TapResult::W3, -0.05, {3}), tap(TapResult::W2, 0.02, {1, 2, 3, 4}),
      tap(TapResult::W5, 0.15, {4}),  tap(TapResult::W1, 0, {2}),
  };
  Value params = Value::table();
  // Lives outside the loop so that note tables set aside by one write are there for a later one.
  std::vector<Value> spares;
  for (const JudgmentEvent& e : events) {
    ASSERT_EQ(JudgmentShape(e), JudgmentShape(events[0]));
    WriteJudgmentParams(e, params.as_table(), &spares);
    JudgmentEvent back, fresh;
    ASSERT_TRUE(ReadJudgment(params, back));
    ASSERT_TRUE(ReadJudgment(JudgmentParams(e), fresh));
    EXPECT_EQ(back.tap, e.tap);
    EXPECT_EQ(back.offset, e.offset);
    EXPECT_EQ(back.first_track, e.first_track);
    ASSERT_EQ(back.note_count, e.note_count);
    for (std::size_t i = 0; i < e.note_count; ++i) {
      EXPECT_EQ(back.notes[i].column, e.notes[i].column);
      EXPECT_EQ(back.notes[i].result, e.notes[i].result);
    }
    // Notes is indexed by column, so its length must be the last note's column: 4 for columns 2
    // and 4, then 3 for column 3 alone. A longer array would hold a leftover of an earlier event.
    EXPECT_EQ(params.get("Notes").as_table().array.size(),
              fresh.notes[fresh.note_count - 1].column);
  }
  // A hold's result and a different shape tell the fields apart.
  JudgmentEvent hold = events[0];
  hold.hold = HoldResult::Held;
  EXPECT_NE(JudgmentShape(hold), JudgmentShape(events[0]));
}

TEST(Judgment, NamesBothWays) {
  for (TapResult r :
       {TapResult::None, TapResult::W1, TapResult::W5, TapResult::Miss, TapResult::HitMine,
        TapResult::AvoidMine, TapResult::CheckpointHit, TapResult::CheckpointMiss})
    EXPECT_EQ(ParseTapResult(EngineName(r)), r);
  EXPECT_EQ(ShortName(TapResult::W3), "W3");
  EXPECT_EQ(ParseTapResult("TapNoteScore_Something"), TapResult::Other);
  EXPECT_EQ(ParseHoldResult("HoldNoteScore_MissedHold"), HoldResult::MissedHold);
  EXPECT_EQ(ParseNoteType("TapNoteType_Mine"), NoteType::Mine);
  EXPECT_EQ(GradeOf(TapResult::W5), 5);
  EXPECT_EQ(GradeOf(TapResult::Miss), 0);
}

TEST(Judgment, WhatIsNoMessageReadsAsNothing) {
  JudgmentEvent e;
  EXPECT_FALSE(ReadJudgment(Value(), e));
  // An empty table is still a message, with its parts absent, while a nil value is none.
  EXPECT_TRUE(ReadJudgment(Value::table(), e));
  EXPECT_FALSE(e.player);
  EXPECT_FALSE(e.hold);
  EXPECT_EQ(e.note_count, 0u);
}

}  // namespace
}  // namespace qlv
