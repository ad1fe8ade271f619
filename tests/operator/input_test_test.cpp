/*
 * Sends input events to the input test screen in a harness and reads back what its pads and texts
 * show. Event builds an event for a game button, Unmapped one with a bare device key.
 * InputTestScreen sets game, solo preference and style before loading; its send then runs a frame,
 * so the readers for arrows, lights and unmapped keys can follow at once. The layout functions of
 * TestPad are also called directly.
 */
#include "operator/tools/input_test.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "operator/tools/test_pad.hpp"
#include "scene/text.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

// The device key takes its name from the game button, so Left comes in as Key_Left.
ButtonEvent Event(std::optional<PlayerNumber> pn, std::string button, PressType type,
                  int controller = 0) {
  ButtonEvent e;
  e.type = type;
  e.button = button;
  e.GameButton = button;
  e.PlayerNumber = pn;
  e.controller = controller;
  e.device.device = "Key";
  e.device.button = "Key_" + button;
  return e;
}

// The player and both button fields keep their defaults, so the event carries only the device key.
ButtonEvent Unmapped(std::string key, PressType type) {
  ButtonEvent e;
  e.type = type;
  e.device.device = "Key";
  e.device.button = "Key_" + key;
  return e;
}

struct InputTestScreen : tests::ScreenHarness {
  explicit InputTestScreen(std::string game, bool solo = false, std::string style = "")
      : ScreenHarness({.screen = "ScreenTestInput", .before_load = [=](host::Host& h) {
                         h.game.set_current_game(game);
                         h.theme_prefs.set("AllowDanceSolo", solo);
                         // Only a given style joins player 1 and is set; without one nobody is
                         // joined here.
                         if (!style.empty()) {
                           h.game.join_player(PlayerNumber::P1);
                           h.game.set_style(style);
                         }
                       }}) {
    load();
    run_for(0.5);
  }
  void send(const ButtonEvent& e) {
    host.input.queue(e);
    run_frames(1);
  }
  // The panels of a pad that carry an arrow, in grid order.
  std::vector<std::string> arrows(PlayerNumber pn) const {
    std::vector<std::string> out;
    const auto& panels =
        find<scene::Frame>(std::string("TestPad") + std::string(ShortName(pn)) + "/Panels");
    for (std::size_t i = 0; i < panels.child_count(); ++i) {
      const scene::Actor* panel = panels.child_at(i);
      // Panels without an arrow are left out, and tests compare the result as a whole list, order
      // included.
      if (tests::FindOrNullIn(*panel, "Arrow")) out.push_back(panel->name());
    }
    return out;
  }
  // The lights showing on a pad.
  std::vector<std::string> lit(PlayerNumber pn) const {
    std::vector<std::string> out;
    const auto& lights =
        find<scene::Frame>(std::string("TestPad") + std::string(ShortName(pn)) + "/Lights");
    for (std::size_t i = 0; i < lights.child_count(); ++i)
      if (lights.child_at(i)->state().visible) out.push_back(lights.child_at(i)->name());
    return out;
  }
  std::string unmapped() const { return find<scene::Text>("InputTest/Unmapped").text(); }
};

using Names = std::vector<std::string>;

TEST(InputTest, EachGameDrawsItsArrowsAndLightsEveryPanel) {
  struct Case {
    const char* game;
    bool solo;
    const char* style;
    Names arrows;
  };
  // Solo adds UpLeft and UpRight to dance's four arrows.
  for (const Case& c : std::vector<Case>{
           {"dance", false, "", {"Up", "Left", "Right", "Down"}},
           {"dance", true, "", {"UpLeft", "Up", "UpRight", "Left", "Right", "Down"}},
           {"pump", false, "", {"UpLeft", "UpRight", "DownLeft", "DownRight"}},
           {"techno",
            false,
            "",
            {"UpLeft", "Up", "UpRight", "Left", "Right", "DownLeft", "Down", "DownRight"}},
       }) {
    SCOPED_TRACE(std::string(c.game) + (c.solo ? " solo" : ""));
    InputTestScreen s(c.game, c.solo, c.style);
    EXPECT_EQ(s.arrows(P1), c.arrows);
    EXPECT_EQ(s.arrows(P2), c.arrows);
    // Every panel lights, with an arrow or without (pump's Center), and so do the buttons.
    for (const char* b : {"Center", "Up", "Start", "MenuLeft"}) {
      s.send(Event(P1, b, PressType::FirstPress));
      EXPECT_EQ(s.lit(P1), Names{b});
      EXPECT_EQ(s.lit(P2), Names{});
      // The release has to clear the light before the next button, or its name would stay in the
      // list compared next.
      s.send(Event(P1, b, PressType::Release));
      EXPECT_EQ(s.lit(P1), Names{});
    }
  }
}

TEST(InputTest, TheLayoutFollowsTheGameAndTheSoloPreference) {
  // The style goes in by pointer, null meaning none. The solo preference counts with no style or
  // with solo, but single overrides it.
  const std::string solo = "solo", single = "single";
  EXPECT_EQ(TestPad::LayoutName("dance", true, nullptr), "dance-solo");
  EXPECT_EQ(TestPad::LayoutName("dance", true, &solo), "dance-solo");
  EXPECT_EQ(TestPad::LayoutName("dance", true, &single), "dance");
  EXPECT_EQ(TestPad::LayoutName("dance", false, nullptr), "dance");
  EXPECT_EQ(TestPad::LayoutName("para", true, nullptr), "dance");
  EXPECT_EQ(TestPad::ArrowsOf("kb7"), TestPad::ArrowsOf("dance"));
  // The index follows ArrowsOf's own order, not the grid: DownLeft is at 3 here but at 2 among the
  // pump panels above.
  EXPECT_EQ(TestPad::ArrowsOf("pump")[3], (TestPad::Arrow{"DownLeft", 225}));
}

TEST(InputTest, PadsLightForTheirOwnPlayerOrControllerByStyle) {
  struct Case {
    const char* style;
    ButtonEvent event;
    Names p1, p2;
  };
  // Without a style the event's player picks the pad, so P1 on controller 1 still lights P1's. A
  // Repeat with no press before it lights nothing.
  for (const Case& c : std::vector<Case>{
           {"", Event(P2, "Left", PressType::FirstPress, 1), {}, {"Left"}},
           {"", Event(P1, "Left", PressType::FirstPress, 1), {"Left"}, {}},
           {"", Event(P1, "Left", PressType::Repeat), {}, {}},
           // In a double style the second controller is player 2's pad, whoever plays.
           {"double", Event(P1, "Right", PressType::FirstPress, 1), {}, {"Right"}},
           {"double", Event(P1, "Right", PressType::FirstPress, 0), {"Right"}, {}},
       }) {
    SCOPED_TRACE(std::string(c.style) + " " + c.event.button);
    InputTestScreen s("dance", false, c.style);
    s.send(c.event);
    EXPECT_EQ(s.lit(P1), c.p1);
    EXPECT_EQ(s.lit(P2), c.p2);
  }
}

TEST(InputTest, UnmappedKeysShowWhileHeld) {
  InputTestScreen s("dance");
  auto spy = s.spy();
  s.send(Unmapped("a", PressType::FirstPress));
  EXPECT_EQ(s.unmapped(), "Key a (not mapped)\n");
  s.send(Unmapped("b", PressType::FirstPress));
  // Repeating a held key neither adds a line nor moves it behind b.
  s.send(Unmapped("a", PressType::Repeat));
  EXPECT_EQ(s.unmapped(), "Key a (not mapped)\nKey b (not mapped)\n");
  s.send(Unmapped("a", PressType::Release));
  EXPECT_EQ(s.unmapped(), "Key b (not mapped)\n");
  // Four events went in and three came out: two presses and the release of a.
  EXPECT_EQ(spy.count(TestPad::kMessage), 3) << "repeats are not broadcast";
  const Value first = spy.all(TestPad::kMessage)[0];
  EXPECT_EQ(first.get("DeviceInput").get("button"), Value("Key_a"));
  EXPECT_EQ(first.get("type"), Value("InputEventType_FirstPress"));
  EXPECT_EQ(first.get("button"), Value(""));
}

TEST(InputTest, LabelsShowOnlyOnTheInputTestScreen) {
  InputTestScreen s("dance");
  EXPECT_TRUE(s.find("TestPadP1/PlayerLabel").state().visible);
  EXPECT_EQ(s.find<scene::Text>("TestPadP2/PlayerLabel/Text").text(), "PLAYER 2");

  tests::ScreenHarness other({.screen = "ScreenOptionsService"});
  other.load();
  other.run_for(0.2);
  // ShowPlayerLabel is true here, yet the label stays hidden away from the input test screen. The
  // pad is made by hand, so the test sends On itself. Declared after the harness, it is also
  // destroyed first, while the context it was given still exists.
  auto pad = TestPad::Make(other.sys.context<qlv::OperatorContext>(),
                           {.Player = P1, .ShowPlayerLabel = true});
  pad->playcommand("On");
  EXPECT_FALSE(tests::FindIn(*pad, "PlayerLabel").state().visible);
}

TEST(InputTest, BackLeavesInPadGamesAndOtherGamesKeepTheEngineList) {
  {
    // The block ends the first harness before the second is made, so two hosts never run side by
    // side.
    InputTestScreen s("dance");
    s.host.input.press(P1, "Back");
    s.run_until_screen("ScreenOptionsService", 120);
  }
  InputTestScreen s("kb7");
  EXPECT_FALSE(s.has("TestPadP1"));
  EXPECT_FALSE(s.has("InputTest/Unmapped"));
  EXPECT_TRUE(s.find("InputList").state().visible);
  s.send(Event(P1, "Left", PressType::FirstPress));
  // The line gives the device, its key, then the player and the game button in brackets.
  EXPECT_EQ(s.find<scene::Text>("InputList").text(), "Key Key_Left (P1 Left)\n");
  s.host.input.press(P1, "Back");
  s.run_until_screen("ScreenOptionsService", 120);
}

}  // namespace
}  // namespace qlv
