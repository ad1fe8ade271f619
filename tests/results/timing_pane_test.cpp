/*
 * Tests the arithmetic behind the timing pane without a screen: counting offsets per millisecond,
 * the statistics, the smoothing and the histogram's vertices. Offsets are given in seconds and
 * come out in milliseconds. The counts per millisecond are what the smoothing and the strip work
 * on, so the later tests write such maps by hand.
 */
#include "results/timing_pane.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace qlv::Results {
namespace {

SequentialOffset Hit(double seconds) {
  return {.second = 1, .offset = seconds};
}

// Rounding goes down, not towards zero: -0.0004 s is -0.4 ms and lands in -1, while 0.0004 lands
// in 0. Truncating would put both in 0 and make that bar too tall.
TEST(TimingCounts, OffsetsFallInTheirFlooredMillisecond) {
  struct Case {
    double offset;
    int ms;
  };
  const Case cases[] = {{-0.0004, -1}, {0.0004, 0},   {0, 0},       {-0.001, -1},
                        {0.001, 1},    {-0.0015, -2}, {0.0229, 22}, {-0.1035, -104}};
  for (const Case& c : cases) {
    const std::vector<SequentialOffset> one = {Hit(c.offset)};
    const TimingCounts t = CountOffsets(one);
    ASSERT_EQ(t.per_ms.size(), 1u) << c.offset;
    EXPECT_EQ(t.per_ms.begin()->first, c.ms) << c.offset;
  }
}

// Three notes count: -10, 20 and -4 ms. The mean error takes absolute values, 34 / 3, and the mean
// offset keeps signs, 6 / 3 = 2. The auto-judged 0.5 s would make the largest error 500 if it were
// counted.
TEST(TimingCounts, StatisticsSkipMissesAndAutoJudgedNotes) {
  std::vector<SequentialOffset> offsets = {Hit(-0.010),
                                           Hit(0.020),
                                           Hit(-0.004),
                                           {.second = 2, .offset = std::nullopt},
                                           {.second = 3, .offset = 0.5, .no_step = true}};
  const TimingCounts t = CountOffsets(offsets);
  EXPECT_EQ(t.counted, 3);
  EXPECT_NEAR(t.mean_error, 34.0 / 3, 1e-9);
  EXPECT_NEAR(t.mean_offset, 2.0, 1e-9);
  // Sample deviation around 2 ms: (144 + 324 + 36) / 2 = 252.
  EXPECT_NEAR(t.std_dev, std::sqrt(252.0), 1e-9);
  EXPECT_NEAR(t.max_error, 20, 1e-9);

  const std::vector<SequentialOffset> one = {Hit(-0.01234)};
  const TimingCounts single = CountOffsets(one);
  // A sample deviation divides by the count less one, which is zero for a single note, so that
  // case has to give 0 by itself.
  EXPECT_EQ(single.std_dev, 0);
  EXPECT_NEAR(single.mean_offset, -12.34, 1e-9);
  EXPECT_NEAR(single.max_error, 12.34, 1e-9);

  const std::vector<SequentialOffset> misses = {{.second = 1, .offset = std::nullopt}};
  const TimingCounts none = CountOffsets(misses);
  EXPECT_EQ(none.counted, 0);
  EXPECT_TRUE(none.per_ms.empty());
  EXPECT_EQ(none.mean_error, 0);
}

// The weights by distance are 0.37, 0.18, 0.09 and 0.045, and with both sides they add up to 1. At
// 1 ms both filled counts are one step away: 0.18 * 10 + 0.18 * 4 = 2.52. Four steps away nothing
// is left.
TEST(TimingHistogram, SmoothingWeighsTheNeighboursAndClampsAtTheRange) {
  const std::map<int, int> per_ms = {{0, 10}, {2, 4}};
  EXPECT_NEAR(SmoothedCount(per_ms, 0, 100), 0.37 * 10 + 0.09 * 4, 1e-12);
  EXPECT_NEAR(SmoothedCount(per_ms, 1, 100), 0.18 * 10 + 0.18 * 4, 1e-12);
  EXPECT_NEAR(SmoothedCount(per_ms, -3, 100), 0.045 * 10, 1e-12);
  EXPECT_EQ(SmoothedCount(per_ms, -4, 100), 0);
  // At the range's edge the neighbours beyond it read the edge itself.
  const std::map<int, int> edge = {{100, 1}};
  EXPECT_NEAR(SmoothedCount(edge, 100, 100), 0.37 + 0.18 + 0.09 + 0.045, 1e-12);
}

TEST(TimingHistogram, TheStripReachesOnlyTheFurthestCountedMillisecond) {
  const std::map<int, int> per_ms = {{-2, 1}, {0, 4}, {3, 2}};
  std::vector<int> coloured;
  const std::vector<scene::Vertex> strip = HistogramStrip(per_ms, 0.1035, [&](int ms) {
    coloured.push_back(ms);
    return Color{1, 0, 0, 1};
  });
  // Steps -3 .. 3: two vertices each.
  ASSERT_EQ(strip.size(), 14u);
  EXPECT_EQ(coloured, (std::vector<int>{-3, -2, -1, 0, 1, 2, 3}));
  // The pane is 300 wide and the range holds 2000 * 0.1035 + 1 = 208 steps.
  const double step = 300 / (2000 * 0.1035 + 1);
  // 0 ms is step 104 of 207: the pane's middle.
  EXPECT_NEAR(strip[6].x, 104 * step, 1e-9);
  EXPECT_NEAR(strip[6].x, 150, 1);
  EXPECT_EQ(strip[6].y, 0);
  // The peak count's own step is not the tallest bar after smoothing, but no bar passes 135.
  for (const scene::Vertex& v : strip) EXPECT_GE(v.y, -135.0);
  // Vertices come in pairs from -3 ms on, so index 6 is the foot at 0 ms and 7 its top, with up
  // being negative. The smoothed 1.66 over the peak count 4, times 135, gives about -56.
  EXPECT_NEAR(strip[7].y, -(0.37 * 4 + 0.18 * 0 + 0.09 * 1 + 0.045 * 2) / 4 * 135, 1e-9);
  EXPECT_TRUE(HistogramStrip({}, 0.1035, [](int) { return Color{}; }).empty());
}

}  // namespace
}  // namespace qlv::Results
