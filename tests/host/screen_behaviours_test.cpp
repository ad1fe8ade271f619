/*
 * Drives a Host through its screens and checks who hears of a screen's beginning, updates, input
 * and end, and in what order. The tests register behaviours, listeners, input callbacks and
 * redirections on the ScreenManager, then switch screens, press buttons or run frames. What
 * happened is read from the fixture's log, from counters, or from whether a player has joined.
 * Registering hands back a Subscription, and resetting it ends the registration; callbacks and
 * redirections also end with the screen they were made on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/host.hpp"
#include "tests/player_numbers.hpp"

namespace qlv::host {
namespace {

struct ScreenBehaviours : ::testing::Test {
  // A behaviour that writes down what it is given, under a tag.
  ScreenBehaviour recorder(const std::string& tag, bool takes_input = false) {
    // The tag is captured by value because the callbacks run long after this function has
    // returned.
    ScreenBehaviour b;
    b.begin = [this, tag] {
      const Song* song = host.game.current_song();
      log.push_back(tag + " begin" + (song ? " with a song" : ""));
    };
    b.update = [this, tag](double) { log.push_back(tag + " update"); };
    b.input = [this, tag, takes_input](const InputEvent& e) {
      // FirstPress may give null, and the entry then ends in "other", so an unexpected event shows
      // up in the log instead of crashing the test.
      const ButtonEvent* press = FirstPress(e);
      log.push_back(tag + " input " + (press ? press->GameButton : std::string("other")));
      return takes_input;
    };
    b.end = [this, tag](bool back) { log.push_back(tag + (back ? " end back" : " end")); };
    return b;
  }

  Host host;
  // Callbacks append as they run, so the order of the entries is itself what is tested.
  std::vector<std::string> log;
};

TEST_F(ScreenBehaviours, BeginUpdateInputAndEndComeInTheirOrder) {
  Subscription begins = host.screens.add_screen_begin_listener(
      [this](const std::string& s) { log.push_back("listener begin " + s); });
  Subscription ends = host.screens.add_screen_end_listener(
      [this](const std::string& s, bool) { log.push_back("listener end " + s); });
  // Back on song selection leads to the screen named here, which is why the log closes with the
  // beginning of ScreenSelectStyle.
  Subscription resolver = host.screens.set_step_resolver(
      [](const std::string&) { return std::optional<std::string>("ScreenSelectStyle"); });
  Subscription a = host.screens.add_behaviour("ScreenSelectMusic", recorder("a"));
  Subscription b = host.screens.add_behaviour("ScreenSelectMusic", recorder("b"));
  host.screens.set_new_screen("ScreenSelectMusic");
  host.frame();
  host.screens.press(P1, "Back");
  // This frame adds no second update from a or b: once Back is pressed, all that is left for them
  // is their end.
  host.frame();
  EXPECT_EQ(log, (std::vector<std::string>{
                     "listener begin ScreenSelectMusic",
                     // after the class's own beginning: the song is already picked
                     "a begin with a song", "b begin with a song", "a update", "b update",
                     "a input Back", "b input Back", "a end back", "b end back",
                     "listener end ScreenSelectMusic", "listener begin ScreenSelectStyle"}));
}

TEST_F(ScreenBehaviours, NamesMatchWithoutRegardToCaseAndAHandleEndsItsBehaviour) {
  struct Case {
    const char* registered;
    const char* shown;
    bool runs;
  };
  // The last case registers a mere prefix of the shown name: names must match whole, only their
  // case is free.
  const Case cases[] = {
      {"ScreenLogo", "ScreenLogo", true}, {"screenlogo", "ScreenLogo", true},
      {"SCREENLOGO", "ScreenLogo", true}, {"ScreenLogo", "ScreenTitleJoin", false},
      {"ScreenLog", "ScreenLogo", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.registered) + " on " + c.shown);
    log.clear();
    ScreenBehaviour b;
    b.begin = [this] { log.push_back("begin"); };
    Subscription handle = host.screens.add_behaviour(c.registered, std::move(b));
    host.screens.set_new_screen(c.shown);
    // No frame has run yet, so begin must be called within set_new_screen itself.
    EXPECT_EQ(log.size(), c.runs ? 1u : 0u);
    handle.reset();
    // Showing the same name again is a new visit. A behaviour still registered would bring the
    // count to 2; with its handle reset it stays at 1.
    host.screens.set_new_screen(c.shown);
    EXPECT_EQ(log.size(), c.runs ? 1u : 0u);
  }
}

TEST_F(ScreenBehaviours, InputGoesToCallbacksThenBehavioursThenTheScreenUntilTaken) {
  struct Case {
    const char* name;
    bool callback_takes, behaviour_takes, redirect_p1;
    std::vector<std::string> expected;
    bool screen_acts;  // Start on the title join screen joins P1
  };
  // The redirected case logs the same as the untaken one, since redirection holds the press back
  // from the screen alone. Only screen_acts tells the two apart.
  const Case cases[] = {
      {"nobody takes it",
       false,
       false,
       false,
       {"first Start", "second Start", "b input Start"},
       true},
      {"the first callback takes it", true, false, false, {"first Start"}, false},
      {"the behaviour takes it",
       false,
       true,
       false,
       {"first Start", "second Start", "b input Start"},
       false},
      {"P1 is redirected",
       false,
       false,
       true,
       {"first Start", "second Start", "b input Start"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A joined player or a leftover callback would spoil the next case, so each gets a new Host.
    Host fresh;
    log.clear();
    ScreenBehaviour b;
    b.input = [&](const InputEvent&) {
      log.push_back("b input Start");
      return c.behaviour_takes;
    };
    Subscription behaviour = fresh.screens.add_behaviour("ScreenTitleJoin", std::move(b));
    fresh.screens.set_new_screen("ScreenTitleJoin");
    // Input callbacks belong to the screen that is up, so they are added after it is shown, while
    // the behaviour goes by name and is added before.
    Subscription first = fresh.screens.add_input_callback([&](const InputEvent& e) {
      log.push_back("first " + FirstPress(e)->GameButton);
      return c.callback_takes;
    });
    Subscription second = fresh.screens.add_input_callback([&](const InputEvent& e) {
      log.push_back("second " + FirstPress(e)->GameButton);
      return false;
    });
    Subscription redirection;
    if (c.redirect_p1) redirection = fresh.screens.redirect_input(P1);
    fresh.screens.press(P1, "Start");
    EXPECT_EQ(log, c.expected);
    EXPECT_EQ(fresh.game.is_side_joined(P1), c.screen_acts);
  }
}

TEST_F(ScreenBehaviours, RedirectionIsPerPlayerAndEndsWithItsScreen) {
  host.screens.set_new_screen("ScreenTitleJoin");
  Subscription redirection = host.screens.redirect_input(P1);
  host.screens.press(P1, "Start");
  EXPECT_FALSE(host.game.is_side_joined(P1));
  host.screens.press(P2, "Start");  // P2's buttons still reach the screen
  EXPECT_TRUE(host.game.is_side_joined(P2));
  host.screens.set_new_screen("ScreenTitleJoin");  // a new visit: the redirection is gone
  host.screens.press(P1, "Start");
  EXPECT_TRUE(host.game.is_side_joined(P1));
  redirection.reset();  // gives back nothing that a later screen holds

  // Ended by its handle while the screen is up.
  host.game.unjoin_player(P1);
  // Redirections of one player add up: with two standing, resetting one leaves P1 redirected, and
  // the press reaches the screen once both are gone.
  host.screens.set_new_screen("ScreenTitleJoin");
  Subscription again = host.screens.redirect_input(P1);
  Subscription twice = host.screens.redirect_input(P1);
  again.reset();
  host.screens.press(P1, "Start");
  EXPECT_FALSE(host.game.is_side_joined(P1));  // one redirection still stands
  twice.reset();
  host.screens.press(P1, "Start");
  EXPECT_TRUE(host.game.is_side_joined(P1));
}

TEST_F(ScreenBehaviours, InputCallbacksEndWithTheirScreenOrTheirHandle) {
  int heard = 0;
  host.screens.set_new_screen("ScreenLogo");
  Subscription callback = host.screens.add_input_callback([&](const InputEvent&) {
    ++heard;
    return true;
  });
  host.screens.press(P1, "MenuLeft");
  callback.reset();
  host.screens.press(P1, "MenuLeft");
  EXPECT_EQ(heard, 1);
  callback = host.screens.add_input_callback([&](const InputEvent&) {
    ++heard;
    return true;
  });
  // The handle is still held here, so it is the change of screen that ends the callback; otherwise
  // heard would reach 2.
  host.screens.set_new_screen("ScreenTitleJoin");
  host.screens.press(P1, "MenuLeft");
  EXPECT_EQ(heard, 1);
}

TEST_F(ScreenBehaviours, ALeavingScreenTakesNoInputAndASwitchStopsTheEvent) {
  host.screens.set_new_screen("ScreenTitleJoin");
  // Returning false would normally pass the press on. Because the callback has switched screens,
  // the event goes neither to the old screen nor to the new one.
  Subscription leaves = host.screens.add_input_callback([&](const InputEvent&) {
    host.screens.set_new_screen("ScreenLogo");
    return false;
  });
  host.screens.press(P1, "Start");
  EXPECT_EQ(host.screens.top_screen_name(), "ScreenLogo");
  EXPECT_FALSE(host.game.is_side_joined(P1));  // the title join screen never saw it
}

TEST_F(ScreenBehaviours, TapsReachTheScreenAndAreBroadcast) {
  host.screens.set_new_screen("ScreenLogo");
  std::vector<std::pair<double, double>> taps;
  Subscription callback = host.screens.add_input_callback([&](const InputEvent& e) {
    // Callbacks get events of all kinds, and get_if gives null for those that are not touches.
    if (const auto* t = std::get_if<TouchEvent>(&e)) taps.emplace_back(t->x, t->y);
    return false;
  });
  host.input.tap(100, 200);
  EXPECT_TRUE(taps.empty());  // held for the next frame's input step
  host.frame();
  EXPECT_EQ(taps, (std::vector<std::pair<double, double>>{{100, 200}}));
  ASSERT_EQ(host.messages.count("TouchTap"), 1);
  // Reads the latest message, so the tap's broadcast must be the last one of the frame.
  const Value& params = host.messages.history().back().second;
  EXPECT_EQ(params.get("X"), Value(100.0));
  EXPECT_EQ(params.get("Y"), Value(200.0));
}

}  // namespace
}  // namespace qlv::host
