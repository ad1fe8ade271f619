// Timers in scene time: a period of n ticks falls due every n ticks for as long as a session
// lasts; a timer ends with its handle or its clock, and callbacks may make, restart and cancel
// timers, their own included.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "host/clock.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/timers.hpp"
#include "tests/scene/scene_time.hpp"

namespace qlv::scene {
namespace {

// The ticks (counted from 1) on which a timer ran.
struct Runs {
  std::vector<std::int64_t> ticks;
  std::int64_t now = 0;
  Timers::Callback note() {
    return [this] { ticks.push_back(now); };
  }
  void run(Timers& timers, std::int64_t n) {
    for (std::int64_t i = 0; i < n; ++i) {
      ++now;
      timers.advance(kTick);
    }
  }
};

TEST(SceneTimers, ARepeatingTimerOfNTicksRunsEveryNTicksForAnHour) {
  struct Case {
    double seconds;
    std::int64_t ticks;
  };
  for (const Case& c : {Case{3, 180}, Case{30, 1800}, Case{0.7, 42}, Case{1.5, 90},
                        Case{1.0 / 3, 20}, Case{0.1, 6}, Case{kTick, 1}}) {
    SCOPED_TRACE(c.seconds);
    Timers timers;
    Runs runs;
    Timer t = timers.every(c.seconds, runs.note());
    runs.run(timers, kHour);
    ASSERT_EQ(runs.ticks.size(), static_cast<std::size_t>(kHour / c.ticks));
    for (std::size_t i = 0; i < runs.ticks.size(); ++i)
      ASSERT_EQ(runs.ticks[i], static_cast<std::int64_t>(i + 1) * c.ticks) << "run " << i;
  }
}

TEST(SceneTimers, AfterRunsOnceAndRestartCountsTheWholePeriodAgain) {
  struct Case {
    const char* what;
    bool repeats;
    double seconds;
    std::int64_t before, after;  // the ticks run before the restart and after it
    std::vector<std::int64_t> ran;
  };
  for (const Case& c : {Case{"after, restarted once it ran", false, 0.5, 100, 100, {30, 130}},
                        Case{"every, restarted on the way", true, 1, 50, 130, {110, 170}}}) {
    SCOPED_TRACE(c.what);
    Timers timers;
    Runs runs;
    Timer t =
        c.repeats ? timers.every(c.seconds, runs.note()) : timers.after(c.seconds, runs.note());
    EXPECT_TRUE(t.waiting());
    runs.run(timers, c.before);
    EXPECT_EQ(t.waiting(), c.repeats);
    t.restart();
    EXPECT_TRUE(t.waiting());
    runs.run(timers, c.after);
    EXPECT_EQ(runs.ticks, c.ran);
  }
}

TEST(SceneTimers, ATimerEndsWithItsHandleOrItsClock) {
  Timers timers;
  Runs runs;
  {
    Timer dropped = timers.every(kTick, runs.note());
    runs.run(timers, 2);
  }
  Timer cancelled = timers.every(kTick, runs.note());
  runs.run(timers, 1);
  cancelled.cancel();
  Timer replaced = timers.every(kTick, runs.note());
  replaced = Timer();
  runs.run(timers, 10);
  EXPECT_EQ(runs.ticks, (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_EQ(timers.size(), 0u);
  Timer outlives;
  {
    Timers gone;
    outlives = gone.every(1, runs.note());
  }
  EXPECT_FALSE(outlives.waiting());
  outlives.restart();
  outlives.cancel();
}

TEST(SceneTimers, CallbacksMayMakeRestartAndCancelTimers) {
  Timers timers;
  Runs runs;
  Timer own, other, made;
  // Due together: the one made first runs first, and what it restarts waits its whole period.
  own = timers.every(10 * kTick, [&] {
    runs.ticks.push_back(runs.now);
    other.restart();
    if (!made) made = timers.after(kTick, [&] { runs.ticks.push_back(-runs.now); });
    if (runs.now == 30) own.cancel();
  });
  other = timers.every(10 * kTick, [&] { runs.ticks.push_back(1000 + runs.now); });
  runs.run(timers, 60);
  // The one made in a callback counts from that tick; after its own cancel nothing runs again.
  EXPECT_EQ(runs.ticks, (std::vector<std::int64_t>{10, -11, 20, 30, 1040, 1050, 1060}));
  // A callback that drops its own handle, and one that destroys the clock it runs on.
  Timer self_dropping;
  int runs_of_it = 0;
  self_dropping = timers.every(kTick, [&] {
    ++runs_of_it;
    self_dropping = Timer();
  });
  runs.run(timers, 5);
  EXPECT_EQ(runs_of_it, 1);
  auto doomed = std::make_unique<Timers>();
  Timer last = doomed->after(kTick, [&] { doomed.reset(); });
  doomed->advance(kTick);
  EXPECT_EQ(doomed, nullptr);
  EXPECT_FALSE(last.waiting());
}

TEST(SceneTimers, AnObjectsTimersCountItsUpdatesAndEndWithIt) {
  Frame root;
  int every = 0, after = 0, handled = 0;
  Quad& q = root.add(Quad::make().every(0.5, [&](Actor&) { ++every; }).after(1, [&](Actor& a) {
    ++after;
    a.x(5);
  }));
  Timer handle = q.timers().every(kTick, [&] { ++handled; });
  for (int i = 0; i < 120; ++i) root.update(kTick);
  EXPECT_EQ(every, 4);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(q.state().x, 5);
  EXPECT_EQ(handled, 120);
  // Asleep, its timers wait.
  q.hibernate(1);
  for (int i = 0; i < 60; ++i) root.update(kTick);
  EXPECT_EQ(every, 4);
  std::unique_ptr<Actor> removed = root.remove(q);
  removed.reset();
  EXPECT_FALSE(handle.waiting());
  for (int i = 0; i < 60; ++i) root.update(kTick);
  EXPECT_EQ(handled, 120);
}

}  // namespace
}  // namespace qlv::scene
