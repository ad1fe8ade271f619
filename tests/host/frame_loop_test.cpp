/*
 * Checks the fixed-tick clock and the loop that moves it. Each run_frame moves the clock by one
 * tick of 1/60 s and then calls the added callbacks in the order of their FrameStep, passing the
 * tick length. A callback stays in the loop while its Subscription is held.
 */
#include "host/frame_loop.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/host.hpp"

namespace qlv::host {
namespace {

// 1,000,000 frames are 16,666 whole seconds (999,960 frames) and 40 more. The reading must match
// exactly at each whole second, so ASSERT_EQ compares doubles without a tolerance.
TEST(TickClock, NoDriftAfterAMillionFrames) {
  TickClock clock;
  FrameLoop loop(clock);
  double summed = 0;  // what a clock adding frame times would read
  Subscription step = loop.add(FrameStep::Screens, [&](double dt) { summed += dt; });
  for (int second = 1; second <= 1'000'000 / 60; ++second) {
    for (int f = 0; f < 60; ++f) loop.run_frame();
    ASSERT_EQ(clock.seconds(), static_cast<double>(second));
  }
  for (int f = 0; f < 1'000'000 % 60; ++f) loop.run_frame();
  EXPECT_EQ(clock.ticks(), 1'000'000);
  EXPECT_EQ(clock.seconds(), 1'000'000.0 / 60.0);
  EXPECT_NE(summed, clock.seconds());  // summing frame times drifts; the tick count does not
}

TEST(TickClock, SecondsBecomeTheNearestWholeNumberOfTicks) {
  // Ticks are seconds times 60, rounded: 2.99 gives 179.4 and so 179, 0.004 gives 0.24 and so 0,
  // 0.009 gives 0.54 and so 1.
  const std::pair<double, std::int64_t> cases[] = {
      {0, 0}, {1, 60}, {0.5, 30}, {2.99, 179}, {1.0 / 60, 1}, {0.004, 0}, {0.009, 1}, {600, 36000}};
  for (auto [seconds, ticks] : cases) EXPECT_EQ(TickClock::TicksIn(seconds), ticks) << seconds;
}

TEST(FrameLoop, StepsRunInTheirOrderAfterTheClockMoves) {
  TickClock clock;
  FrameLoop loop(clock);
  std::vector<std::string> ran;
  const std::pair<FrameStep, const char*> steps[] = {
      {FrameStep::Pictures, "pictures"}, {FrameStep::Messages, "messages"},
      {FrameStep::Screens, "screens"},   {FrameStep::Tweens, "tweens"},
      {FrameStep::Commands, "commands"}, {FrameStep::Network, "network"},
      {FrameStep::Input, "input"},       {FrameStep::Screens, "screens again"},
  };
  // Dropping a handle takes its step out of the loop, so the handles must outlive run_frame. After
  // the clear, run_for(0.5) calls nothing yet still moves the clock 30 ticks, from 1 to 31.
  std::vector<Subscription> handles;
  for (auto [step, name] : steps)
    handles.push_back(loop.add(step, [&ran, &clock, name = std::string(name)](double dt) {
      EXPECT_EQ(dt, TickClock::kTickSeconds);
      ran.push_back(name + "@" + std::to_string(clock.ticks()));
    }));
  loop.run_frame();
  EXPECT_EQ(ran,
            (std::vector<std::string>{"input@1", "network@1", "commands@1", "tweens@1", "screens@1",
                                      "screens again@1", "messages@1", "pictures@1"}));
  handles.clear();
  ran.clear();
  loop.run_for(0.5);
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(clock.ticks(), 31);
}

TEST(FrameLoop, PressesWaitForTheNextFramesInputStep) {
  Host host;
  host.screens.set_new_screen("ScreenPressStart");
  host.input.press(PlayerNumber::P1, "Start");
  EXPECT_EQ(host.screens.top_screen_name(), "ScreenPressStart");
  EXPECT_FALSE(host.game.is_side_joined(PlayerNumber::P1));
  host.frame();  // the press joins P1 and leaves; the screen step begins the next screen
  EXPECT_TRUE(host.game.is_side_joined(PlayerNumber::P1));
  EXPECT_EQ(host.input.queued(), 0u);
}

}  // namespace
}  // namespace qlv::host
