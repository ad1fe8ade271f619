// The host's menu timer: set up from a screen's configured seconds as it begins, counted while
// it is on top, and running out once.

#include "host/menu_timer.hpp"

#include <gtest/gtest.h>

#include <string>

#include "host/host.hpp"
#include "host/screens/screen.hpp"
#include "scene/text.hpp"
#include "tests/screen_harness.hpp"

namespace qlv::host {
namespace {

// The spy is built from the host's message bus, so `host` has to be declared before it.
struct MenuTimerTest : ::testing::Test {
  Host host;
  tests::MessageSpy heard{host.messages};
  int expired() const { return heard.count("MenuTimerExpired"); }

  // "ScreenExit" is a stand-in whose next screen is "ScreenTitleMenu".
  void Open(const Value& seconds, bool timers_on = true) {
    // The preference and the metric are set before the screen change, because the timer reads them
    // when the screen begins. The one frame run here begins the screen and already counts towards
    // its time.
    host.prefs.set("MenuTimer", timers_on);
    host.theme.set_metric("ScreenExit", "TimerSeconds", seconds);
    host.screens.set_new_screen("ScreenExit");
    host.frame();
  }
  const scene::Text* Shown() const {
    // Null when there is no top screen, when its root has no child named "Timer", or when that
    // child is not a Text.
    const scene::Frame* root = host.screens.top() ? host.screens.top()->root() : nullptr;
    for (std::size_t i = 0; root && i < root->child_count(); ++i)
      if (root->child_at(i)->name() == "Timer")
        return dynamic_cast<const scene::Text*>(root->child_at(i));
    return nullptr;
  }
};

TEST_F(MenuTimerTest, AScreenWithoutSecondsOrWithTimersOffHasNone) {
  struct Case {
    Value seconds;
    bool on;
  };
  for (const Case& c : {Case{Value(), true}, Case{Value(0), true}, Case{Value(-3), true},
                        Case{Value("ten"), true}, Case{Value(10), false}}) {
    // Nil, zero, a negative number and a text each leave the screen without a timer, and so do ten
    // valid seconds once the preference is off.
    Open(c.seconds, c.on);
    EXPECT_FALSE(host.menu_timer.active());
    EXPECT_EQ(host.menu_timer.seconds_left(), 0);
    EXPECT_EQ(Shown(), nullptr);
  }
}

TEST_F(MenuTimerTest, CountsDownAndRunsOutOnceThenTheStandInGoesOn) {
  Open(Value(2));
  EXPECT_TRUE(host.menu_timer.active());
  ASSERT_NE(Shown(), nullptr);
  EXPECT_EQ(Shown()->text(), "2");
  tests::RunFrames(host, 59);  // one second after the screen began
  // The frame in Open and these 59 make 60, which is one second: 2 - 60/60 = 1.
  EXPECT_DOUBLE_EQ(host.menu_timer.seconds_left(), 1.0);
  EXPECT_EQ(Shown()->text(), "1");
  EXPECT_EQ(expired(), 0);
  tests::RunFrames(host, 60);
  EXPECT_EQ(expired(), 1);
  EXPECT_EQ(heard.last("MenuTimerExpired").get("Screen").to_plain_text(), "ScreenExit");
  tests::RunFrames(host, 30);
  EXPECT_EQ(expired(), 1);
  EXPECT_EQ(host.screens.top_screen_name(), "ScreenTitleMenu");
  // The next screen has no timer of its own.
  EXPECT_FALSE(host.menu_timer.active());
}

TEST(MenuTimerPlace, TheConfiguredPlaceElseTheHeadersRightEnd) {
  struct Case {
    double width;
    Value x, y;
    double at_x, at_y;
  };
  // Without a usable x the text stands 24 units in from the right edge, 854 - 24 = 830 or 640 - 24
  // = 616, and without a y it stands at 18. Each coordinate falls back on its own: "right" is not
  // a number, so x becomes 830 while the configured 12 is kept for y.
  for (const Case& c :
       {Case{854, Value(), Value(), 830, 18}, Case{640, Value(), Value(), 616, 18},
        Case{854, Value(300), Value(40), 300, 40}, Case{854, Value("right"), Value(12), 830, 12}}) {
    const TimerPlace at = TimerPlaceOn(c.width, c.x, c.y);
    EXPECT_EQ(at.x, c.at_x) << c.width;
    EXPECT_EQ(at.y, c.at_y) << c.width;
  }
}

TEST_F(MenuTimerTest, TheTextStandsWhereTheScreenSays) {
  host.prefs.set("MenuTimer", true);
  host.theme.set_metric("ScreenTitleJoin", "TimerSeconds", Value(5));
  host.theme.set_metric("ScreenTitleJoin", "TimerX", Value(120));
  host.theme.set_metric("ScreenTitleJoin", "TimerY", Value(60));
  host.screens.set_new_screen("ScreenTitleJoin");
  host.frame();
  ASSERT_EQ(host.screens.top_screen_name(), "ScreenTitleJoin");
  ASSERT_NE(Shown(), nullptr);
  EXPECT_EQ(Shown()->state().x, 120);
  EXPECT_EQ(Shown()->state().y, 60);
}

TEST_F(MenuTimerTest, APausedOrStoppedTimerHoldsItsSeconds) {
  Open(Value(1));
  host.menu_timer.pause();
  // These two seconds would have used up the one configured second twice over if the pause did not
  // hold it.
  tests::RunFrames(host, 120);
  EXPECT_EQ(expired(), 0);
  EXPECT_TRUE(host.menu_timer.paused());
  const double held = host.menu_timer.seconds_left();
  // Only the frame in Open has been counted, so about 1 - 1/60 = 0.98 seconds are left.
  EXPECT_GT(held, 0.9);
  host.menu_timer.resume();
  // No frame runs between resume and stop, so the seconds held must still be exactly those of the
  // pause.
  host.menu_timer.stop();
  tests::RunFrames(host, 120);
  EXPECT_EQ(expired(), 0);
  EXPECT_FALSE(host.menu_timer.active());
  EXPECT_DOUBLE_EQ(host.menu_timer.seconds_left(), held);
  EXPECT_EQ(host.screens.top_screen_name(), "ScreenExit");
}

TEST_F(MenuTimerTest, SetSecondsAndHiding) {
  Open(Value(100));
  host.menu_timer.set_seconds(0.5);
  host.menu_timer.set_hidden(true);
  host.frame();
  ASSERT_NE(Shown(), nullptr);
  EXPECT_FALSE(Shown()->state().visible);
  // With the frame above these make 29, one short of running out. The next two go past the
  // thirtieth, which also shows that a hidden timer counts on.
  tests::RunFrames(host, 28);  // half a second is 30 frames
  EXPECT_EQ(expired(), 0);
  tests::RunFrames(host, 2);
  EXPECT_EQ(expired(), 1);
  // Below 0 counts as 0; nothing runs out while the screen is leaving.
  Open(Value(100));
  host.menu_timer.set_seconds(-4);
  EXPECT_EQ(host.menu_timer.seconds_left(), 0);
  // The screen is told to leave before a frame can see the zero, so the count of messages stays at
  // the 1 from the first half.
  host.screens.go_next();
  host.frame();
  EXPECT_EQ(expired(), 1);
}

// A screen laid over the timed one has a count of its own; the one beneath stands meanwhile
// and goes on from where it stood.
TEST_F(MenuTimerTest, TheCountOfAScreenBeneathStandsUntilItIsOnTopAgain) {
  Open(Value(10));
  tests::RunFrames(host, 60);
  const double before = host.menu_timer.seconds_left();
  host.theme.set_metric("ScreenQuorlavineOtherGamesLoad", "AutoNext", Value());
  host.theme.set_metric("ScreenQuorlavineOtherGamesLoad", "TimerSeconds", Value(4));
  host.screens.add_screen_on_top("ScreenQuorlavineOtherGamesLoad");
  tests::RunFrames(host, 120);
  // The upper screen's own four seconds have lost 120 frames, or two seconds.
  EXPECT_EQ(host.menu_timer.seconds_left(), 2);
  host.screens.go_next();
  tests::RunFrames(host, 1);
  ASSERT_EQ(host.screens.top_screen_name(), "ScreenExit");
  // An exact match: the frame that brings the lower screen back on top takes nothing from its
  // count.
  EXPECT_EQ(host.menu_timer.seconds_left(), before);
  EXPECT_TRUE(host.menu_timer.active());
  tests::RunFrames(host, 60);
  // Before the cover 61 frames had run, leaving about 8.98 seconds. Sixty more leave about 7.98,
  // which the text shows as the whole number 8.
  EXPECT_DOUBLE_EQ(host.menu_timer.seconds_left(), before - 1);
  ASSERT_NE(Shown(), nullptr);
  EXPECT_EQ(Shown()->text(), "8");
}

}  // namespace
}  // namespace qlv::host
