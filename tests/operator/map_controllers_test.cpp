/*
 * Checks the controller mapping screen at two levels. The first tests call its pure helpers with
 * plain numbers and flags: what the foot bar shows, where a highlight lies and which taps hit the
 * Clear button. The others load the whole screen in a harness, play short text steps such as
 * "press Start" or "tap 20 300", and read the actors that result. The screen opens under a
 * warning, so a test sends one key to dismiss it before steps that are meant for the list.
 */
#include "operator/tools/map_controllers.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "scene/text.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

// In order: the hint while a slot waits, the part added to it when taps work, and the hint for a
// slot under the cursor.
const MapControllers::FootBarTexts kTexts{"WAIT", "TAP", "AGAIN"};

// A default FootBar means no bar. The bar shows while a slot waits, with or without taps, and
// otherwise only when taps are on and the cursor is on a slot. With taps the two waiting texts are
// joined by three spaces.
TEST(MapControllersFootBar, ShowsHintsByWaitingFocusAndTaps) {
  struct Case {
    const char* name;
    bool waiting, on_slot, taps;
    MapControllers::FootBar want;
  };
  const Case cases[] = {
      {"keyboard on a slot", false, true, false, {}},
      {"keyboard waiting", true, true, false, {true, "WAIT", false, true}},
      {"taps waiting", true, true, true, {true, "WAIT   TAP", false, true}},
      {"taps on a slot", false, true, true, {true, "AGAIN", true, false}},
      {"taps on a label", false, false, true, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MapControllers::ShowFootBar(c.waiting, c.on_slot, c.taps, kTexts), c.want) << c.name;
}

// The highlight's place is the line's y plus the list's y, kept while it is at most half a row
// outside the view. The first row is at 42 + 24 = 66, so 54 is the least allowed: 12 + 42 shows,
// 11 + 42 hides. At the foot the limit is 480 + 12 = 492, so 481 + 12 hides.
TEST(MapControllersHighlights, HideOutsideTheListAndPastTheFoot) {
  struct Case {
    double line_y, list_y;
    std::optional<double> want;
  };
  // The list's top 42, rows of 24: the first row under the header line lies at 66.
  const Case cases[] = {
      {24, 42, 66},          {12, 42, 54},   {11, 42, std::nullopt},
      {0, 42, std::nullopt}, {480, 12, 492}, {481, 12, std::nullopt},
      {240, -100, 140},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MapControllers::HighlightY(c.line_y, c.list_y, 42, 24, 480), c.want)
        << c.line_y << " + " << c.list_y;
}

// On a screen of 854 by 480 the button takes x from 746 to 842, both ends included, and y from 450
// down. A tap at y 480, on the very edge of the screen, still counts.
TEST(MapControllersFootBar, ClearButtonSpansItsStretchOfTheBar) {
  struct Case {
    double x, y;
    bool want;
  };
  const Case cases[] = {{746, 450, true},  {842, 479, true},  {745, 460, false},
                        {843, 460, false}, {800, 449, false}, {800, 480, true}};
  for (const Case& c : cases)
    EXPECT_EQ(MapControllers::OnClearButton(c.x, c.y, 854, 480), c.want) << c.x << "," << c.y;
}

struct TouchSetup {
  bool engine_taps = false;  // the engine's mapping screen takes taps
  bool active = false;       // the touch service says touch is in use
};

struct MappingScreen : tests::ScreenHarness {
  // Building one loads the screen and lets 0.6 seconds pass, so the object is ready for steps. It
  // is a harness and not a fixture, which lets a test make a fresh screen for each case.
  explicit MappingScreen(TouchSetup d, tests::ScreenShape shape = tests::kLandscape)
      : ScreenHarness(
            {.screen = "ScreenMapControllers", .shape = shape, .before_load = [d](host::Host& h) {
               h.engine.set_can("MapControllersTouch", d.engine_taps);
               h.touch.set_active(d.active);
             }}) {
    load();
    run_for(0.6);
  }
  // "press <button>", "key <name>", "tap <x> <y>", one frame after each.
  void step(const std::string& line) {
    std::istringstream in(line);
    // Words that are absent stay empty, so "press Start" leaves b unused; only "tap" reads both,
    // as numbers. A line with some other verb just lets the frames pass.
    std::string verb, a, b;
    in >> verb >> a >> b;
    if (verb == "press") host.input.press(PlayerNumber::P1, a);
    if (verb == "key") host.input.key(KeyEvent{PressType::FirstPress, "Key_" + a, a});
    if (verb == "tap") host.input.tap(std::stod(a), std::stod(b));
    run_frames(2);
  }
  bool shown(std::string_view path) const {
    const scene::Actor& a = find(path);
    // Both checks are needed: a child's own flag may say visible while the actor above it is
    // hidden.
    return a.state().visible && !a.hidden_by_parent();
  }
  // The text of a line's child: 0 its label, 1 to 4 its slots.
  std::string slot(int line, std::size_t index) const {
    const scene::Actor& l = find("LineScroller/Line" + std::to_string(line));
    const auto* text = dynamic_cast<const scene::Text*>(l.child_at(index));
    return text ? text->text() : "<none>";
  }
};

// Runs the foot bar's rules on the real screen. The bar needs both an engine that takes taps and
// touch in use; where touch is still unused the first tap switches it on, but with an engine that
// takes no taps that same tap changes nothing.
TEST(MapControllersScreen, FocusAndNotices) {
  struct Case {
    const char* name;
    TouchSetup device;
    std::vector<std::string> steps;  // after the warning's key
    bool highlights, bar, clear;
    std::string hint;
  };
  const std::string again = "Tap the slot again to map it";
  const std::string wait = "Press the key or button to map here";
  const std::string wait_tap = wait + "   Tap anywhere to leave it as it was";
  const Case cases[] = {
      {"keyboard on the first slot", {}, {}, true, false, false, ""},
      {"keyboard waiting", {}, {"press Start"}, true, true, false, wait},
      {"keyboard mapped", {}, {"press Start", "key x"}, true, false, false, ""},
      {"touch in use on a slot", {true, true}, {}, true, true, true, again},
      {"touch in use waiting", {true, true}, {"press Start"}, true, true, false, wait_tap},
      {"touch unused until a tap", {true, false}, {}, true, false, false, ""},
      {"the first tap shows the bar", {true, false}, {"tap 20 300"}, true, true, true, again},
      {"an engine without taps", {false, true}, {"tap 20 300"}, true, false, false, ""},
      {"on an action",
       {true, true},
       std::vector<std::string>(11, "press MenuDown"),
       false,
       false,
       false,
       ""},
      {"a tap while waiting leaves the slot",
       {true, true},
       {"press Start", "tap 20 300"},
       true,
       true,
       true,
       again},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MappingScreen screen(c.device);
    screen.step("key space");  // the warning goes
    for (const std::string& s : c.steps) screen.step(s);
    EXPECT_EQ(screen.shown("MapControllers/Highlights"), c.highlights);
    EXPECT_EQ(screen.shown("MapControllers/FootBar"), c.bar);
    // The Clear button and the hint are inside the bar, so with no bar there is nothing more to
    // compare.
    if (!c.bar) continue;
    EXPECT_EQ(screen.shown("MapControllers/FootBar/Clear"), c.clear);
    EXPECT_EQ(screen.find<scene::Text>("MapControllers/FootBar/Hint").text(), c.hint);
  }
}

TEST(MapControllersScreen, KeysMapAndTheClearButtonClears) {
  MappingScreen screen({true, true});
  screen.step("key space");
  EXPECT_EQ(screen.slot(1, 1), "delete");
  screen.step("press Start");
  screen.step("key q");
  EXPECT_EQ(screen.slot(1, 1), "q");
  // While a slot waits a tap on the Clear button's place is the screen's: the slot stays.
  screen.step("press Start");
  screen.step("tap 800 470");
  EXPECT_EQ(screen.slot(1, 1), "q");
  // Otherwise the button presses Select for the player: the slot under the cursor clears.
  screen.step("tap 800 470");
  EXPECT_EQ(screen.slot(1, 1), "");
  // A tap on the bar left of the button is the screen's own, and clears nothing.
  screen.step("press MenuDown");
  screen.step("tap 600 470");
  EXPECT_EQ(screen.slot(2, 1), "pgdn");
}

TEST(MapControllersScreen, WarningOpensAndTheSanityMessageComesWithItsText) {
  MappingScreen screen({});
  const auto alpha = [&](std::string_view path) {
    // The state the actor is heading for, not the one it is drawn with now, so no fade has to be
    // waited out.
    return screen.find(path).final_state().corners[0].a;
  };
  EXPECT_GT(alpha("warning/Box"), 0.5);
  screen.step("key space");
  EXPECT_EQ(alpha("warning/Box"), 0);
  // Start's line (the fifth): both players' slots cleared, then Save.
  for (int i = 0; i < 4; ++i) screen.step("press MenuDown");
  screen.step("press Select");
  // Two presses right carry the cursor from the first player's slot to one of the second player's.
  screen.step("press MenuRight");
  screen.step("press MenuRight");
  screen.step("press Select");
  for (int i = 0; i < 7; ++i) screen.step("press MenuDown");
  EXPECT_EQ(alpha("sanitymessage/Box"), 0);
  screen.step("press Start");
  // Save is refused while Start has no key: the screen stays, and the message names the missing
  // button.
  EXPECT_EQ(screen.top_screen(), "ScreenMapControllers");
  EXPECT_GT(alpha("sanitymessage/Box"), 0.5);
  EXPECT_NE(screen.find<scene::Text>("sanitymessage/Body").text().find("Start"), std::string::npos);
}

// The roomier list, starting at 114 with rows of 34, needs portrait and touch together. Portrait
// without touch keeps the landscape measures of 42 and 24.
TEST(MapControllersScreen, ListFollowsTheMeasuresOfEachShape) {
  struct Case {
    TouchSetup device;
    tests::ScreenShape shape;
    double top, row;
  };
  const Case cases[] = {{{}, tests::kLandscape, 42, 24},
                        {{true, true}, tests::kPortrait, 114, 34},
                        {{}, tests::kPortrait, 42, 24}};
  for (const Case& c : cases) {
    MappingScreen screen(c.device, c.shape);
    EXPECT_EQ(screen.find("LineScroller").state().y, c.top);
    // Lines are placed relative to the scroller, while the highlight is measured on the screen and
    // so adds the list's top.
    EXPECT_EQ(screen.find("LineScroller/Line2").state().y, 2 * c.row);
    EXPECT_EQ(screen.find("MapControllers/Highlights/Column").state().y, c.top + c.row);
  }
}

// The list rests at 42 and follows the finger one to one: 50 up gives -8. The most it can scroll
// is 72, so 500 up stops at 42 - 72 = -30, and a drag down from rest moves nothing.
TEST(MapControllersScreen, ADragScrollsTheListAsFarAsItsEndsAndLeavesTheCursor) {
  // 14 lines under the header; on a screen 360 high 11 of them fit above the foot bar, so the
  // list scrolls three lines (72) at most.
  constexpr tests::ScreenShape kLow{854, 360};
  struct Case {
    const char* what;
    tests::ScreenShape shape;
    double dy;  // the finger's travel down the screen
    double y;   // where the list then stands
  };
  for (const Case& c : std::vector<Case>{{"up a little", kLow, -50, -8},
                                         {"up past the end", kLow, -500, -30},
                                         {"down past the top", kLow, 100, 42},
                                         {"a list that fits stays", tests::kLandscape, -100, 42}}) {
    SCOPED_TRACE(c.what);
    MappingScreen screen({}, c.shape);
    screen.step("key space");
    // The spy is made before the drag, or a focus message sent during it would go unnoticed.
    tests::MessageSpy spy = screen.spy();
    // An upward drag starts 60 above the bottom edge and a downward one at 80, so both begin on
    // the list.
    const double from = c.dy < 0 ? c.shape.height - 60 : 80;
    screen.host.input.drag(400, from, 400, from + c.dy, 0.3);
    screen.run_for(0.5);
    EXPECT_DOUBLE_EQ(screen.find("LineScroller").state().y, c.y);
    EXPECT_FALSE(spy.heard("MapControllersFocusChanged")) << "the cursor stays where it was";
  }
  // Keys move the list with the cursor again after a drag.
  MappingScreen screen({}, kLow);
  screen.step("key space");
  // 100 up is more than the 72 available, so the list is at its end before the key is pressed.
  screen.host.input.drag(400, 300, 400, 200, 0.2);
  screen.run_for(0.4);
  ASSERT_DOUBLE_EQ(screen.find("LineScroller").state().y, -30);
  screen.step("press MenuDown");
  screen.run_for(0.2);
  EXPECT_DOUBLE_EQ(screen.find("LineScroller").state().y, 42);
}

}  // namespace
}  // namespace qlv
