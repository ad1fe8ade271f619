/*
 * Checks the speed rules for the kinds X, M and C through tables of cases: stepping, converting
 * between kinds, the texts shown and the accepted range.
 */
#include "players/speed.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace qlv {
namespace {

// Dereferences the lookup unchecked, so callers may pass only letters that FindSpeedKind knows.
SpeedKind Kind(const char* letter) {
  return *FindSpeedKind(letter);
}

TEST(Speed, StepsWrapAtBothEnds) {
  struct Case {
    const char* kind;
    double from;
    int direction;
    double to;
  };
  // X moves by 0.05 between 0.05 and 20, C and M by 5 between 5 and 2000; a step past one end
  // lands on the other.
  const Case cases[] = {{"X", 0.05, -1, 20},  {"X", 20, 1, 0.05}, {"X", 1, 1, 1.05},
                        {"X", 1.5, -1, 1.45}, {"C", 5, -1, 2000}, {"M", 2000, 1, 5},
                        {"C", 450, 1, 455},   {"M", 600, -1, 595}};
  for (const Case& c : cases) {
    const double v = StepSpeed(Kind(c.kind), c.from, c.direction);
    EXPECT_NEAR(v, c.to, 1e-9) << c.kind << c.from << " " << c.direction;
  }
}

TEST(Speed, KindChangesGoThroughTheHighestBpm) {
  struct Case {
    const char* from;
    const char* to;
    double speed, highest_bpm, expected;
  };
  // Going to X divides by the highest BPM and rounds to the 0.05 step: 700 / 300 = 2.333 gives
  // 2.35, and 250 / 130 = 1.923 gives 1.9. C to M ignores the BPM.
  const Case cases[] = {
      {"X", "C", 1.5, 150, 225},  {"X", "C", 1.5, 225, 340},  // 337.5 / 5 = 67.5 rounds up
      {"C", "X", 700, 300, 2.35}, {"M", "X", 250, 130, 1.9},
      {"C", "X", 5, 400, 0.05},   // held at the lowest value
      {"X", "C", 20, 200, 2000},  // held at the upper end
      {"C", "M", 600, 150, 600},
  };
  for (const Case& c : cases) {
    const double v = ConvertSpeed(Kind(c.from), Kind(c.to), c.speed, c.highest_bpm);
    EXPECT_NEAR(v, c.expected, 1e-9) << c.from << c.speed << " to " << c.to;
  }
}

TEST(Speed, TextsByKind) {
  struct Case {
    const char* kind;
    double speed, low, high;
    std::string row, scroll;
  };
  // X multiplies both BPM ends, M scales the low end by low / high (600 * 150 / 300 = 300), and C
  // ignores them. Equal ends print one number.
  const Case cases[] = {{"X", 1.5, 120, 180, "1.50x", "180-270"},
                        {"M", 600, 150, 300, "M600", "300-600"},
                        {"C", 450, 100, 200, "C450", "450"},
                        {"X", 2, 150, 150, "2.00x", "300"}};
  for (const Case& c : cases) {
    EXPECT_EQ(SpeedText(Kind(c.kind), c.speed), c.row);
    EXPECT_EQ(ScrollSpeedText(Kind(c.kind), c.speed, c.low, c.high), c.scroll) << c.row;
  }
}

TEST(Speed, RangesHoldTheKindsNumbers) {
  struct Case {
    const char* kind;
    double speed;
    bool in;
  };
  const Case cases[] = {{"X", 20, true},   {"X", 20.5, false}, {"X", 0, false},
                        {"C", 2000, true}, {"C", 2005, false}, {"M", -5, false},
                        {"M", NAN, false}, {"C", 5, true}};
  for (const Case& c : cases)
    EXPECT_EQ(SpeedInRange(Kind(c.kind), c.speed), c.in) << c.kind << c.speed;
  EXPECT_FALSE(FindSpeedKind("Q"));
  EXPECT_FALSE(FindSpeedKind("XC"));
}

}  // namespace
}  // namespace qlv
