// The course contents' scroller: the rest on each entry and the wait at the top last their
// whole ticks, the same on every pass down and up for as long as the list shows.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "host/clock.hpp"
#include "songselect/course_contents.hpp"

namespace qlv {
namespace {

struct Stand {
  double position;
  int frames;
  bool operator==(const Stand&) const = default;
};

TEST(CourseScroller, RestsHalfASecondOnEachEntryAndWaitsAsLongAgainAtTheTop) {
  CourseScroller s;
  s.reset(4);
  // The frames it stands on each whole position in turn.
  std::vector<Stand> stands;
  constexpr std::int64_t kHour = 60 * 60 * host::TickClock::kTicksPerSecond;
  for (std::int64_t frame = 0; frame < kHour; ++frame) {
    s.step(host::TickClock::kTickSeconds);
    const double p = s.position();
    if (p != std::floor(p)) continue;
    if (!stands.empty() && stands.back().position == p)
      ++stands.back().frames;
    else
      stands.push_back({p, 1});
  }
  // Down to the last entry and back up, every pass alike: 30 frames of rest after the one it
  // arrives on, and at the top 30 more of waiting.
  ASSERT_GT(stands.size(), 100u);
  EXPECT_EQ(stands[0], (Stand{0, 60}));
  const std::vector<Stand> pass = {{1, 31}, {2, 31}, {3, 31}, {2, 31}, {1, 31}, {0, 61}};
  for (std::size_t i = 1; i + 1 < stands.size(); ++i)
    ASSERT_EQ(stands[i], pass[(i - 1) % pass.size()]) << "stand " << i;
}

}  // namespace
}  // namespace qlv
