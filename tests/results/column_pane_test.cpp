/*
 * Checks how judgment counts are read for each column of a chart and how a style's columns are
 * named. The counts come from a loosely typed record, so the tests build such tables by hand, with
 * columns and keys left out or holding the wrong type. The chart's column count, not the record,
 * sets the size of the result. The naming test goes through the game and style together, since
 * both decide the names.
 */
#include "results/column_pane.hpp"

#include <gtest/gtest.h>

#include "platform/play_style.hpp"

namespace qlv::Results {
namespace {

Value Counts(std::initializer_list<std::pair<const char*, Value>> counts) {
  Value t = Value::table();
  for (const auto& [key, v] : counts) t.as_table().set(key, v);
  return t;
}

TEST(ColumnPaneCounts, OnlyTheChartsColumnsAreReadAndWhatIsMissingIsZero) {
  Value early = Counts({{"W4", Value(2.0)}, {"W5", Value(1.0)}});
  const Value record = Value::list({Counts({{"W1", Value(10.0)},
                                            {"W3", Value(2.0)},
                                            {"Miss", Value(1.0)},
                                            {"MissBecauseHeld", Value(1.0)},
                                            {"Early", early}}),
                                    Counts({{"W0", Value(4.0)}, {"W2", Value("x")}})});
  const std::vector<ColumnCounts> four = ReadColumnCounts(record, 4);
  ASSERT_EQ(four.size(), 4u);
  // Slots follow the key names: W0 to W5 take 0 to 5 and Miss takes 6, which makes seven in all.
  EXPECT_EQ(four[0].judgments[1], 10);
  EXPECT_EQ(four[0].judgments[3], 2);
  EXPECT_EQ(four[0].judgments[6], 1);
  EXPECT_EQ(four[0].held_misses, 1);
  EXPECT_EQ(four[0].early_w4, 2);
  EXPECT_EQ(four[0].early_w5, 1);
  EXPECT_EQ(four[1].judgments[0], 4);
  EXPECT_EQ(four[1].judgments[2], 0);  // not a number
  for (std::size_t i : {2u, 3u}) EXPECT_EQ(four[i].judgments, (std::array<int, 7>{})) << i;
  // A record with more columns than the chart: only the chart's are read.
  EXPECT_EQ(ReadColumnCounts(record, 1).size(), 1u);
  // An empty value instead of a record still gives one entry per column, so callers can index by
  // column without a check.
  EXPECT_EQ(ReadColumnCounts(Value(), 3).size(), 3u);
}

TEST(ColumnPaneCounts, TheColumnsOfEachStyle) {
  struct Case {
    const char* game;
    const char* style;
    StyleType type;
    int columns;
    const char* names;  // joined by spaces
  };
  const Case cases[] = {
      {"dance", "single", StyleType::OnePlayerOneSide, 4, "Left Down Up Right"},
      {"dance", "solo", StyleType::OnePlayerOneSide, 6, "Left UpLeft Down Up UpRight Right"},
      {"pump", "single", StyleType::OnePlayerOneSide, 5,
       "DownLeft UpLeft Center UpRight DownRight"},
      {"dance", "double", StyleType::OnePlayerTwoSides, 8, "Left Down Up Right Left Down Up Right"},
  };
  for (const Case& c : cases) {
    Style style;
    style.name = c.style;
    style.type = c.type;
    style.columns_per_player = c.columns;
    std::string joined;
    // Joining the names lets one comparison catch a wrong name, order or count; for "double" the
    // four names come twice, once per side.
    for (const std::string& n : StyleColumnNames(c.game, style))
      joined += (joined.empty() ? "" : " ") + n;
    EXPECT_EQ(joined, c.names) << c.game << " " << c.style;
  }
}

}  // namespace
}  // namespace qlv::Results
