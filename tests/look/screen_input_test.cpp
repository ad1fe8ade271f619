// How a list of rows reads a player's menu buttons, and a tap's point handed on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "look/screen_input.hpp"
#include "platform/value.hpp"
#include "scene/frame.hpp"

namespace qlv {
namespace {

// Builds a first press by player 1 unless told otherwise. With player false the PlayerNumber stays
// unset, which is how a button that belongs to no player looks.
ButtonEvent Press(const std::string& button, PressType type = PressType::FirstPress,
                  bool player = true) {
  ButtonEvent b;
  b.type = type;
  b.GameButton = button;
  if (player) b.PlayerNumber = PlayerNumber::P1;
  return b;
}

// Taking an event and acting on it are separate answers. Directions act on the first press and on
// repeats, Start and Back on the first press alone, so holding them down does not fire again.
// Releases, other menu buttons and presses while leaving are taken without acting; keys and
// buttons without a player are not taken.
TEST(ScreenInput, AListTakesAPlayersMenuButtonsAndActsOnTheirPresses) {
  const struct {
    InputEvent event;
    bool leaving;
    bool taken;
    std::string acted;
  } cases[] = {
      {Press("MenuUp"), false, true, "up"},
      {Press("Up", PressType::Repeat), false, true, "up"},
      {Press("MenuDown"), false, true, "down"},
      {Press("Left", PressType::Repeat), false, true, "left"},
      {Press("MenuRight"), false, true, "right"},
      {Press("Start"), false, true, "start"},
      {Press("Start", PressType::Repeat), false, true, ""},
      {Press("Back"), false, true, "back"},
      {Press("Back", PressType::Repeat), false, true, ""},
      {Press("MenuUp", PressType::Release), false, true, ""},
      {Press("Select"), false, true, ""},
      {Press("Start"), true, true, ""},
      {Press("Start", PressType::FirstPress, false), false, false, ""},
      {KeyEvent{}, false, false, ""},
  };
  for (const auto& c : cases) {
    // Declared inside the loop so that it starts empty for each case; an empty text afterwards
    // means that no action ran.
    std::string acted;
    // Makes an action that writes its own name into acted. The inner function copies the pointer
    // what, which is gone once act returns, but refers to acted, which outlives the call.
    const auto act = [&acted](const char* what) { return [&acted, what] { acted = what; }; };
    const Look::MenuActions actions{.up = act("up"),
                                    .down = act("down"),
                                    .left = act("left"),
                                    .right = act("right"),
                                    .start = act("start"),
                                    .back = act("back")};
    // Null for the KeyEvent case, so the trace below must test it before reading the button.
    const ButtonEvent* b = std::get_if<ButtonEvent>(&c.event);
    SCOPED_TRACE(b ? b->GameButton + " " + std::to_string(static_cast<int>(b->type)) : "key");
    EXPECT_EQ(Look::TakeMenuPress(c.event, c.leaving, actions), c.taken);
    EXPECT_EQ(acted, c.acted);
  }
  // A list without an action for a button takes it all the same.
  EXPECT_TRUE(Look::TakeMenuPress(Press("MenuLeft"), false, {}));
}

TEST(ScreenInput, ATapReachesTheScreenWithItsPointWhileTheScreenLives) {
  using Taps = std::vector<std::pair<double, double>>;
  struct Screen {
    void Tap(double x, double y) { into->push_back({x, y}); }
    // Points to a list outside the screen, so the taps can still be counted after the screen is
    // destroyed.
    Taps* into;
  };
  Taps taps;
  scene::Frame root;
  auto screen = std::make_shared<Screen>(Screen{&taps});
  Look::OnTouchTap(root, screen, &Screen::Tap);
  // Sends a tap the way the frame gets it: a TouchTap command whose table holds X and Y. They are
  // Values and not doubles so that a wrong type can be sent too.
  const auto tap = [&root](Value x, Value y) {
    Value p = Value::table(true);
    p.as_table().set("X", std::move(x));
    p.as_table().set("Y", std::move(y));
    root.playcommand("TouchTap", p);
  };
  tap(Value(12.5), Value(40.0));
  tap(Value(std::string("12")), Value(40.0));  // no point: passed over
  // A command without a table is passed over as well, and neither this nor the tap before it adds
  // a point to the list.
  root.playcommand("TouchTap", Value());
  EXPECT_EQ(taps, (Taps{{12.5, 40}}));
  // The test holds the one owning pointer it made. If the registered handler owned the screen too,
  // the screen would live on and the next tap would be added to taps.
  screen.reset();
  tap(Value(1.0), Value(2.0));  // the screen is gone: nothing reaches it
  EXPECT_EQ(taps, (Taps{{12.5, 40}}));
}

}  // namespace
}  // namespace qlv
