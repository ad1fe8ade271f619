// The host's choice screen: the focus moving over the configured choices, the scroller easing
// after it, and a pick leading where the choice says.

#include "host/screens/choice_screen.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "host/host.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"

namespace qlv::host {
namespace {

// Sets up a screen named ScreenPick through theme metrics and records what it does. A test calls
// Give, if it wants a scroller, and changes metrics before Open; after that Press and Shown run
// the frames in which input and screen changes are handled.
struct ChoiceScreenTest : ::testing::Test {
  Host host;
  std::map<std::string, int> gained, lost;
  // Each call of the transform as item name and offset, in order, so a test can follow the
  // movement.
  std::vector<std::pair<std::string, double>> placed;
  std::vector<std::string> picked_heard;
  tests::MessageSpy heard{host.messages};
  // The choices player 1 made, oldest first.
  std::vector<std::string> made() const {
    std::vector<std::string> out;
    for (const Value& p : heard.all("MadeChoiceP1")) out.push_back(p.get("Choice").to_plain_text());
    return out;
  }
  // Declared last and so destroyed first: the scroller's callbacks write to the members above and
  // its registration belongs to host, and both must still exist when it goes.
  Subscription scroller;

  ChoiceScreenTest() {
    host.theme.set_metric("ScreenPick", "Class", Value("choice"));
    // The stray spaces and the empty entry are deliberate: the list must read as a, b and c.
    host.theme.set_metric("ScreenPick", "ChoiceNames", Value("a, b ,,c"));
    host.theme.set_metric("ScreenPick", "NextScreen", Value("ScreenEditMenu"));
    // Choice b has a target of its own; a and c fall back on NextScreen.
    host.theme.set_metric("ScreenPick", "Choiceb", Value("ScreenTitleJoin"));
    host.theme.set_metric("ScreenPick", "ScrollerSecondsPerItem", Value(0.1));
  }
  // Items are 100 x 100 squares, 200 apart in a row through the screen's middle.
  void Give(std::function<std::optional<std::string>(const std::string&)> target = {}) {
    // Registers a scroller whose callbacks write into the fixture. The target may be left empty,
    // in which case the configured screens apply.
    ChoiceScroller s;
    s.item = [this](const std::string& choice) {
      auto item = std::make_unique<scene::Frame>(scene::Frame::make());
      item->add(scene::Quad::make().size(100, 100));
      // The choice is captured by copy because the parameter is gone by the time the focus
      // changes.
      item->on("GainFocus", [this, choice](scene::Actor&) { ++gained[choice]; });
      item->on("LoseFocus", [this, choice](scene::Actor&) { ++lost[choice]; });
      return item;
    };
    // An offset counts items from the scroller's position. With the frame set at x 400 below,
    // offset 1 lands at 600 and offset -1 at 200.
    s.transform = [this](scene::Actor& item, double offset) {
      placed.emplace_back(item.name(), offset);
      item.x(200 * offset);
    };
    s.setup = [](scene::Frame& f) { f.xy(400, 240); };
    s.target = std::move(target);
    s.chosen = [this](const std::string& choice) { picked_heard.push_back(choice); };
    // The name is given in lower case though the screen is ScreenPick, so the match must not
    // depend on case. Calling Give again replaces the earlier registration.
    scroller = host.screens.add_choice_scroller("screenpick", std::move(s));
  }
  HostChoiceScreen& Open() {
    host.screens.set_new_screen("ScreenPick");
    // The new screen is asked for first and looked up after a frame has run.
    host.frame();
    auto* screen = dynamic_cast<HostChoiceScreen*>(host.screens.top());
    EXPECT_NE(screen, nullptr);
    return *screen;
  }
  // One frame for each press, so that two presses in a row count as two steps.
  void Press(PlayerNumber pn, const std::string& button) {
    host.input.press(pn, button);
    host.frame();
  }
  // The screen a pick led to, once the choice screen has gone.
  std::string Shown() {
    tests::RunFrames(host, 30);
    return host.screens.top_screen_name();
  }
};

TEST_F(ChoiceScreenTest, TheFocusMovesOneChoiceAPressAndStopsAtTheEnds) {
  Give();
  host.theme.set_metric("ScreenPick", "DefaultChoice", Value("b"));
  HostChoiceScreen& screen = Open();
  EXPECT_EQ(screen.choices(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(screen.focus(), 1);
  // Opening tells the default choice that it has the focus and the others that they do not, once
  // each.
  EXPECT_EQ(gained, (std::map<std::string, int>{{"b", 1}}));
  EXPECT_EQ(lost, (std::map<std::string, int>{{"a", 1}, {"c", 1}}));
  struct Step {
    const char* button;
    int focus;
  };
  // From choice 1 the focus goes 2, 2, 1, 0, 0, 1. The second press at either end changes nothing,
  // which leaves four moves out of six presses.
  for (const Step& s : {Step{"MenuRight", 2}, Step{"MenuRight", 2}, Step{"Left", 1},
                        Step{"MenuLeft", 0}, Step{"MenuLeft", 0}, Step{"Right", 1}}) {
    Press(P1, s.button);
    EXPECT_EQ(screen.focus(), s.focus) << s.button;
  }
  EXPECT_EQ(gained["c"], 1);
  EXPECT_EQ(gained["a"], 1);
  // Once on opening, once coming back from c and once coming back from a.
  EXPECT_EQ(gained["b"], 3);
  const std::vector<std::string> sounds = host.sounds.played_names();
  // One sound for each of the four real moves; the presses against the ends are silent.
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "ScreenSelectMaster/change"), 4);
  EXPECT_EQ(host.screens.top_screen_name(), "ScreenPick");
}

TEST_F(ChoiceScreenTest, WithWrapCursorTheFocusGoesRoundTheEnds) {
  Give();
  host.theme.set_metric("ScreenPick", "WrapCursor", Value(true));
  HostChoiceScreen& screen = Open();
  Press(P1, "MenuLeft");
  EXPECT_EQ(screen.focus(), 2);
  Press(P1, "MenuRight");
  EXPECT_EQ(screen.focus(), 0);
}

TEST_F(ChoiceScreenTest, TheScrollerEasesAfterTheFocusThroughTheTransform) {
  Give();
  HostChoiceScreen& screen = Open();
  // Drops the placings made while opening, so that what follows comes from the two presses alone.
  placed.clear();
  Press(P1, "MenuRight");
  Press(P1, "MenuRight");
  // Two frames have passed, so the position has left 0 but not reached 2, although the focus is
  // already there.
  EXPECT_GT(screen.scroller_position(), 0);
  EXPECT_LT(screen.scroller_position(), 2);
  tests::RunFrames(host, 20);
  EXPECT_DOUBLE_EQ(screen.scroller_position(), 2);
  // Every item was placed at fractional offsets on the way, and at last at its own offset.
  ASSERT_GE(placed.size(), 6u);
  // Searches from the back for the last placing of a. With the scroller at 2, item 0 has the
  // offset 0 - 2 = -2.
  const auto last_a = std::find_if(placed.rbegin(), placed.rend(),
                                   [](const auto& p) { return p.first == "Choicea"; });
  ASSERT_NE(last_a, placed.rend());
  EXPECT_DOUBLE_EQ(last_a->second, -2);
  // A jump from item to item would place c at whole offsets; excluding 1 as well as the ends asks
  // for a position in between.
  EXPECT_TRUE(std::any_of(placed.begin(), placed.end(), [](const auto& p) {
    return p.first == "Choicec" && p.second > 0 && p.second < 2 && p.second != 1;
  }));
  // Nothing is placed again once the scroller stands.
  const std::size_t settled = placed.size();
  tests::RunFrames(host, 5);
  EXPECT_EQ(placed.size(), settled);
}

TEST_F(ChoiceScreenTest, StartPicksAndGoesWhereTheChoiceLeads) {
  struct Case {
    int rights;
    std::string target;
  };
  // Both cases run on one host, so the records are cleared on each pass and ScreenPick is opened
  // anew. No press leaves the focus on a, which leads to NextScreen; one press moves it to b,
  // which has its own target.
  for (const Case& c : {Case{0, "ScreenEditMenu"}, Case{1, "ScreenTitleJoin"}}) {
    Give();
    heard.clear();
    picked_heard.clear();
    HostChoiceScreen& screen = Open();
    for (int i = 0; i < c.rights; ++i) Press(P1, "MenuRight");
    // Two Starts in one frame pick once.
    host.input.press(P1, "Start");
    host.input.press(P1, "Start");
    host.frame();
    const std::string choice = c.rights ? "b" : "a";
    // The screen is asked before Shown runs, because the reference is of no use once another
    // screen has taken its place.
    EXPECT_EQ(screen.picked(), choice);
    EXPECT_EQ(made(), std::vector<std::string>{choice});
    EXPECT_EQ(picked_heard, std::vector<std::string>{choice});
    EXPECT_EQ(Shown(), c.target);
    // Checked again after the transition: the frames spent leaving must not announce the choice a
    // second time.
    EXPECT_EQ(made().size(), 1u);
  }
}

TEST_F(ChoiceScreenTest, TheSystemsTargetStandsOverTheConfiguredOne) {
  // An answer for b wins over its configured ScreenTitleJoin; an empty optional would leave the
  // configured target in force.
  Give([](const std::string& choice) -> std::optional<std::string> {
    if (choice == "b") return "ScreenInit";
    return std::nullopt;
  });
  Open();
  Press(P1, "MenuRight");
  Press(P1, "Start");
  EXPECT_EQ(Shown(), "ScreenInit");
}

TEST_F(ChoiceScreenTest, ATapFocusesAnItemAndATapOnTheFocusedOnePicksIt) {
  Give();
  HostChoiceScreen& screen = Open();
  // Item "b" stands at x 600 (one item right of the focus), "a" in the middle at 400.
  host.input.tap(600, 240);
  host.frame();
  EXPECT_EQ(screen.focus(), 1);
  EXPECT_TRUE(screen.picked().empty());
  // Gives the scroller time to bring b to the middle, which is why the next tap on an item goes to
  // x 400 and not 600.
  tests::RunFrames(host, 20);
  host.input.tap(20, 20);  // nothing there
  host.frame();
  EXPECT_TRUE(screen.picked().empty());
  host.input.tap(400, 240);
  host.frame();
  EXPECT_EQ(picked_heard, std::vector<std::string>{"b"});
}

TEST_F(ChoiceScreenTest, TheMenuTimerRunningOutPicksTheFocusedChoice) {
  Give();
  // The timer needs both the preference and a length in seconds. The 60 frames run below are
  // enough for it to expire.
  host.prefs.set("MenuTimer", true);
  host.theme.set_metric("ScreenPick", "TimerSeconds", Value(1));
  Open();
  Press(P1, "MenuRight");
  tests::RunFrames(host, 60);
  EXPECT_EQ(picked_heard, std::vector<std::string>{"b"});
  EXPECT_EQ(Shown(), "ScreenTitleJoin");
}

TEST_F(ChoiceScreenTest, WithJoinOnStartASideJoinsAsItPicks) {
  Give();
  host.theme.set_metric("ScreenPick", "JoinOnStart", Value(true));
  Open();
  // Makes sure that the join seen afterwards comes from the Start press.
  ASSERT_FALSE(host.game.is_side_joined(P2));
  Press(P2, "Start");
  EXPECT_TRUE(host.game.is_side_joined(P2));
  EXPECT_EQ(Shown(), "ScreenEditMenu");
}

// Without a call to Give the screen builds its own items: a frame named "Choice" plus the choice,
// holding a single text. Moving and picking work as they do with a scroller.
TEST_F(ChoiceScreenTest, WithoutAScrollerEachChoiceShowsItsName) {
  HostChoiceScreen& screen = Open();
  ASSERT_EQ(screen.choices().size(), 3u);
  ASSERT_NE(screen.root(), nullptr);
  const scene::Actor* b = &tests::FindIn(*screen.root(), "Choiceb");
  ASSERT_EQ(b->child_count(), 1u);
  const auto* name = dynamic_cast<const scene::Text*>(b->child_at(0));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text(), "b");
  Press(P1, "MenuRight");
  Press(P1, "Start");
  EXPECT_EQ(Shown(), "ScreenTitleJoin");
}

}  // namespace
}  // namespace qlv::host
