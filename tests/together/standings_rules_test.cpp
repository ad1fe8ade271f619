/*
 * Checks, from tables of inputs and expected numbers, the rules that put the standings on a
 * screen: who controls the stage, where the board fits beside the fields, which row a player gets,
 * how a name is cut and how rows and results entries are laid out. Two of the rules carry state
 * from call to call: AssignRows updates the map its caller holds, and FittedNames remembers the
 * names it has cut, so the order of calls matters in their tests. Text is measured at ten units a
 * character, which lets the expected cuts be worked out by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/together/standings_session.hpp"
#include "together/fallback/results_standings.hpp"
#include "together/helpers.hpp"
#include "together/stage_facts.hpp"
#include "together/standings_layout.hpp"
#include "together/standings_rows.hpp"

namespace qlv::together {
namespace {

// The controller answer has three values. An empty one falls back to the leader flag, while false
// is a real answer that overrules it, so the two must not be folded together.
TEST(StageControlRules, TheControllerAnswerIsAskedFirstAndWithoutItTheLeaderControls) {
  const struct {
    std::optional<bool> controller;
    bool leader, controls;
  } cases[] = {
      {std::nullopt, true, true},  // a service without IsController: the leader
      {std::nullopt, false, false},
      {false, true, false},  // another device controls the stage, even the leader's
      {true, false, true},
  };
  for (const auto& c : cases) {
    tests::StandingsSession session;
    session.controller = c.controller;
    session.leader = c.leader;
    EXPECT_EQ(ControlsStage(session), c.controls)
        << testing::PrintToString(c.controller) << " leader " << c.leader;
  }
}

TEST(ScoreboardAreaRules, TheWidestGapBesideOrBetweenTheFields) {
  // The expected x is the middle of the free area, not its left edge.
  struct Case {
    const char* what;
    std::vector<Covered> covered;
    double x, width;
  };
  const std::vector<Case> cases = {
      {"no field: edge to edge", {}, 427, 782},
      {"two equal gaps: the left one", {{300, 554}}, 168, 264},
      {"the wider gap between two fields", {{136, 300}, {554, 718}}, 427, 254},
      {"overlapping fields merge", {{300, 500}, {100, 400}}, 659, 318},
      {"no gap at all", {{0, 854}}, 0, 0},
      {"fields past both edges", {{-50, 60}, {40, 900}}, 0, 0},
  };
  for (const Case& c : cases) {
    // The area keeps 36 units off the screen's edges but runs right up to a field. With one field
    // over 300 to 554, the left gap is 36 to 300: width 264, middle 168. The right gap, 554 to
    // 818, is just as wide, and the tie goes left. Top and bottom stay 84 and 408 even when no gap
    // is left.
    const ScoreboardArea a = WidestGap(c.covered, 0, 854, 0, 480);
    EXPECT_DOUBLE_EQ(a.x, c.x) << c.what;
    EXPECT_DOUBLE_EQ(a.width, c.width) << c.what;
    EXPECT_DOUBLE_EQ(a.top, 84) << c.what;
    EXPECT_DOUBLE_EQ(a.bottom, 408) << c.what;
  }
}

TEST(ScoreboardAreaRules, AFieldCoversItsWidthLessHalfItsMiniAndTwelveEachSide) {
  // Half the width, less half the mini as a fraction, plus 12: 128 * (1 - 0.5 / 2) + 12 = 108.
  EXPECT_DOUBLE_EQ(CoveredHalfWidth(256, 0), 140);
  EXPECT_DOUBLE_EQ(CoveredHalfWidth(256, 0.5), 108);
  EXPECT_DOUBLE_EQ(CoveredHalfWidth(512, 1), 140);
}

TEST(StandingRowsRules, EachPlayerKeepsARowAndNewcomersTakeTheLowestFree) {
  RowMap map;
  std::vector<int> rows;
  struct Step {
    std::vector<std::string_view> keys;
    std::vector<int> rows;
  };
  // The steps run on one map, so each starts from the rows the step before left; reordering them
  // changes the expected rows.
  const std::vector<Step> steps = {
      {{"a1", "b1", "c1"}, {1, 2, 3}}, {{"b1", "a1", "c1"}, {2, 1, 3}},  // a swap keeps both rows
      {{"a1", "c1"}, {1, 3}},                                            // b left: its row is free
      {{"a1", "c1", "d1"}, {1, 3, 2}},                                   // the newcomer takes it
      {{"d1", "d1"}, {2, 1}},  // a key twice: the second takes a free row
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    AssignRows(map, steps[i].keys, rows);
    EXPECT_EQ(rows, steps[i].rows) << "drawing " << i + 1;
  }
  EXPECT_EQ(map.size(), 1u);  // only d1 is on the board now
}

TEST(StandingRowsRules, AtMostSixteenRows) {
  RowMap map;
  std::vector<int> rows;
  std::vector<std::string> names;
  for (int i = 0; i < 17; ++i) names.push_back("p" + std::to_string(i));
  // The views point into the strings of names, so they are taken after the last push_back, which
  // could move the strings.
  std::vector<std::string_view> keys(names.begin(), names.end());
  AssignRows(map, keys, rows);
  // The seventeenth key gets no entry, so rows can be shorter than keys and must not be indexed by
  // every key.
  ASSERT_EQ(rows.size(), kMaxRows);
  EXPECT_EQ(rows.back(), 16);
  EXPECT_EQ(map.count("p16"), 0u);
}

// Ten units a character.
double TenACharacter(std::string_view text) {
  double n = 0;
  // Bytes 0x80 to 0xBF continue a UTF-8 character and add no width. The unsigned type matters: as
  // negative signed chars they would all pass the first test.
  for (unsigned char c : text)
    if (c < 0x80 || c > 0xBF) n += 10;
  return n;
}

TEST(StandingRowsRules, NamesAreCutBetweenWholeCharactersAndKeepTheirSuffix) {
  struct Case {
    std::string name, suffix;
    double room;
    std::string shown;
  };
  // The dots and the suffix count against the room: "Al... P2" is 8 characters, exactly 80. They
  // stay even when they do not fit, so at a room of 10 the result is still wider than the room.
  const std::vector<Case> cases = {
      {"Alexander", " P2", 1000, "Alexander P2"},
      {"Alexander", " P2", 80, "Al... P2"},
      {"Alexander", "", 60, "Ale..."},
      {"\u00c5s\u00e9\u00ef\u00f6", " P1", 70, "\u00c5... P1"},
      {"\u00c5s\u00e9\u00ef", " P1", 60, "... P1"},
      {"Alexander", " P2", 10, "A... P2"},
      {"\u00c5sa", " P2", 10, "... P2"},      // a first character of two bytes goes too
      {"\u65e5\u672c", " P1", 10, "... P1"},  // of three bytes
      {"", " ", 0, " "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FitStandingName(c.name, c.suffix, c.room, TenACharacter), c.shown) << c.name;
}

TEST(StandingRowsRules, AFittedNameIsMeasuredOnce) {
  FittedNames names;
  int measured = 0;
  const Measure counting = [&measured](std::string_view text) {
    ++measured;
    return TenACharacter(text);
  };
  // The room is cut to whole units before it is used, so 80.9 and 80.2 both mean 80 and share one
  // entry.
  EXPECT_EQ(names.fit("Alexander", " P2", 80.9, 0.5, counting), "Al... P2");
  const int first = measured;
  EXPECT_EQ(names.fit("Alexander", " P2", 80.2, 0.5, counting), "Al... P2");
  EXPECT_EQ(measured, first);  // the same whole units of room
  names.fit("Alexander", " P2", 80.2, 0.4, counting);
  EXPECT_GT(measured, first);  // another zoom
  EXPECT_EQ(names.size(), 2u);
  // A device renaming itself on every change fills the cache no further than its bound.
  for (int i = 0; i < 1000; ++i) names.fit("Name " + std::to_string(i), "", 500, 0.5, counting);
  EXPECT_LE(names.size(), FittedNames::kMostFitted);
}

TEST(StandingRowsRules, TheCountdownRoundsUp) {
  for (const auto& [seconds, shown] :
       std::vector<std::pair<double, int>>{{2.01, 3}, {2.0, 2}, {0.21, 1}, {5.5, 6}})
    EXPECT_EQ(CountdownNumber(seconds), shown) << seconds;
}

TEST(StandingRowsRules, TheWaitingTextsSecondLineIsTheFirstThatApplies) {
  struct Case {
    bool controls, money, managed;
    const char* controller;
    WaitingLine line;
  };
  // Each case switches off one more fact than the case before, so the next line in the order shows
  // through.
  for (const Case& c : {Case{true, true, true, "Cab", WaitingLine::LeaderStartsNow},
                        Case{false, true, true, "Cab", WaitingLine::GameplayStarts},
                        Case{false, false, true, "Cab", WaitingLine::ManagedStarts},
                        Case{false, false, false, "Cab", WaitingLine::WaitingForController},
                        Case{false, false, false, "", WaitingLine::None}}) {
    WaitingFacts f;
    f.controls = c.controls;
    f.money_room = c.money;
    f.managed = c.managed;
    f.controller = c.controller;
    EXPECT_EQ(SecondWaitingLine(f), c.line) << c.controller << c.managed << c.money;
  }
}

constexpr RowFont kFont{20, 20, 70, 60, 90};

TEST(StandingsLayoutRules, TheThemesBoxDropsTheExColumnThenStacks) {
  struct Case {
    double width;
    bool ex, stacked;
    double row_height, zoom, name_width;
  };
  // Dropping the EX column gives its space to the name, which is why the narrower 229 box has the
  // wider name, 143.2 against 129.56.
  for (const Case& c :
       {Case{270, true, false, 22, 0.62, 129.56}, Case{229, false, false, 22, 0.62, 143.2},
        Case{100, false, true, 34, 0.5, 64}}) {
    const StandingsLayout l = ThemeLayout(kFont, c.width, 300, 2);
    EXPECT_EQ(l.ex, c.ex) << c.width;
    EXPECT_EQ(l.stacked, c.stacked) << c.width;
    EXPECT_DOUBLE_EQ(l.row_height, c.row_height) << c.width;
    EXPECT_DOUBLE_EQ(l.zoom, c.zoom) << c.width;
    EXPECT_NEAR(l.name_width, c.name_width, 1e-9) << c.width;
    // Positions count from the middle of the box: at a width of 270 the rank stands at -125 and
    // the score at 125.
    EXPECT_DOUBLE_EQ(l.rank_x, -c.width / 2 + 10);
    EXPECT_DOUBLE_EQ(l.score_x, c.width / 2 - 10);
    // A stacked row lifts the name a quarter of its height above the row's middle: -8.5 for a
    // height of 34.
    EXPECT_DOUBLE_EQ(l.name_y, c.stacked ? -c.row_height / 4 : 0);
  }
  // Many rows share the room down to 14 units each.
  EXPECT_DOUBLE_EQ(ThemeLayout(kFont, 270, 160, 16).row_height, 14);
}

TEST(StandingsLayoutRules, ThePlainTableDropsThePercentSignThenStacks) {
  struct Case {
    double width;
    bool ex, percent, stacked;
    double name_width;
  };
  // The name's width does not shrink steadily with the table, since each thing dropped hands its
  // space back: 46 at 140, 44 at 130 without the percent sign, then 82 at 110 once stacked.
  for (const Case& c : {Case{300, true, true, false, 138.4}, Case{140, false, true, false, 46},
                        Case{130, false, false, false, 44}, Case{110, false, false, true, 82}}) {
    const StandingsLayout l = PlainLayout(kFont, c.width, 400, 2);
    EXPECT_EQ(l.ex, c.ex) << c.width;
    EXPECT_EQ(l.percent_sign, c.percent) << c.width;
    EXPECT_EQ(l.stacked, c.stacked) << c.width;
    EXPECT_NEAR(l.name_width, c.name_width, 1e-9) << c.width;
    EXPECT_DOUBLE_EQ(l.rank_x, -c.width / 2 + 6);
  }
}

TEST(ResultsBlockRules, EntriesFillColumnsOfUpToFour) {
  struct Case {
    std::size_t n;
    int columns, rows;
  };
  // Columns are counted first and the entries then spread evenly over them, so 5 entries make 3
  // rows in 2 columns, not 4 and 1. No entries still give one column, and 17 stay at the limit of
  // 4 by 4.
  for (const Case& c : {Case{0, 1, 0}, Case{1, 1, 1}, Case{4, 1, 4}, Case{5, 2, 3}, Case{8, 2, 4},
                        Case{9, 3, 3}, Case{12, 3, 4}, Case{16, 4, 4}, Case{17, 4, 4}}) {
    const ResultsBlock b = ResultsBlockFor(c.n, 854, 480);
    EXPECT_EQ(b.columns, c.columns) << c.n;
    EXPECT_EQ(b.rows, c.rows) << c.n;
    // The block grows upwards from 24 units above the bottom, 20 a row: 3 rows start at 396.
    EXPECT_DOUBLE_EQ(b.first_top, 480 - 24 - c.rows * 20.0) << c.n;
  }
  // A column is at most 250 wide; four of them on a 640 screen narrow to 150.
  EXPECT_DOUBLE_EQ(ResultsBlockFor(16, 640, 480).column_width, 150);
  EXPECT_DOUBLE_EQ(ResultsBlockFor(4, 640, 480).column_width, 250);
  const ResultsBlock five = ResultsBlockFor(5, 854, 480);
  // Entries run down a column before the next begins, so with 3 rows entry 3 heads the second
  // column.
  for (const auto& [i, column, row] :
       std::vector<std::tuple<std::size_t, int, int>>{{0, 0, 0}, {2, 0, 2}, {3, 1, 0}, {4, 1, 1}}) {
    const EntryPlace p = EntryPlaceFor(five, i);
    EXPECT_EQ(p.column, column) << i;
    EXPECT_EQ(p.row, row) << i;
    // The column's middle is measured from the block's centre: -125 and 125 for two columns.
    EXPECT_DOUBLE_EQ(p.cx, (column - 0.5) * 250) << i;
    EXPECT_DOUBLE_EQ(p.y, five.first_top + 10 + row * 20) << i;
  }
}

}  // namespace
}  // namespace qlv::together
