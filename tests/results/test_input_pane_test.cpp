/*
 * Tests the results pane that shows the dance pads and lights their panels while they are held.
 * Each test opens the evaluation screen with a chosen preference, game, style and set of players,
 * then finds the pane's parts by path. Button events go in through the host's input queue and take
 * effect in the frame run right after, so a light can be read as soon as Press returns.
 */
#include "results/test_input_pane.hpp"

#include <gtest/gtest.h>

#include "scene/quad.hpp"
#include "scene/text.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"

namespace qlv::Results {
namespace {

struct TestInputPane : tests::ScreenTest {
  // The preference, players, game and style are all in place before the screen is made, since they
  // decide whether the pane exists and which layout it gets. One test calls this several times on
  // the same host, so each call sets the preference, game and style again.
  void Open(bool dedicated, const char* game, std::initializer_list<PlayerNumber> players,
            const char* style) {
    sys.svc.prefs.set("OnlyDedicatedMenuButtons", Value(dedicated));
    for (PlayerNumber pn : players) host.game.join_player(pn);
    host.game.set_current_game(std::string(game));
    ASSERT_TRUE(host.game.set_style(style));
    host.scripting.preselect("Quorlavine Demo/Night Drive", "Medium");
    host.screens.set_new_screen("ScreenEvaluationStage");
    host.frame();
  }
  // Player and controller are given apart because they can differ: in double, player 1 also
  // presses on controller 1, the second pad.
  void Press(PlayerNumber pn, int controller, const std::string& button, PressType type) {
    ButtonEvent e;
    e.type = type;
    e.GameButton = button;
    e.button = button;
    e.PlayerNumber = pn;
    e.controller = controller;
    host.input.queue(e);
    host.frame();
  }
  // Whether the light of a pad's panel shows: the full test pad lights it while it is held.
  bool Lit(const std::string& pane, PlayerNumber pad, const std::string& panel) {
    return find(pane + "/TestPad" + std::string(ShortName(pad)) + "/Lights/" + panel)
        .state()
        .visible;
  }
};

// Both conditions are needed: dance without dedicated menu buttons has no pane, and neither has
// kb7 with them.
TEST_F(TestInputPane, OnlyWithDedicatedMenuButtonsAndForPadGames) {
  struct Case {
    bool dedicated;
    const char* game;
    bool pane;
  };
  for (const Case& c : {Case{false, "dance", false}, Case{true, "kb7", false},
                        Case{true, "pump", true}, Case{true, "dance", true}}) {
    Open(c.dedicated, c.game, {P1}, "single");
    EXPECT_EQ(has("Panes/Pane6_SideP1"), c.pane) << c.game << " " << c.dedicated;
  }
}

// One pad with a heading and instructions. The heading's wording is left open and only has to be
// non-empty. The press and the release are checked a frame apart, so a light that stays on after
// the release fails the test.
TEST_F(TestInputPane, SingleLightsThePanelWhileItIsHeld) {
  Open(true, "dance", {P1}, "single");
  const std::string pane = "Panes/Pane6_SideP1";
  EXPECT_EQ(find<scene::Text>(pane + "/Heading").text().empty(), false);
  EXPECT_TRUE(has(pane + "/Instructions"));
  // The full pad at 0.8, its panels covering 194 to 354 below the screen's top.
  EXPECT_DOUBLE_EQ(find(pane + "/TestPadP1").state().zoom_x, 0.8);
  EXPECT_TRUE(has(pane + "/TestPadP1/Base"));
  EXPECT_FALSE(has(pane + "/TestPadP1/MenuButtons"));
  EXPECT_FALSE(has(pane + "/TestPadP1/PlayerLabel"));
  EXPECT_FALSE(Lit(pane, P1, "Left"));
  Press(P1, 0, "Left", PressType::FirstPress);
  EXPECT_TRUE(Lit(pane, P1, "Left"));
  Press(P1, 0, "Left", PressType::Release);
  EXPECT_FALSE(Lit(pane, P1, "Left"));
}

// The pad is picked by the controller's number, not by the player: player 1's event from
// controller 1 lights the pad named P2 and leaves P1's dark.
TEST_F(TestInputPane, DoubleShowsBothPadsEachLightingForItsController) {
  Open(true, "dance", {P1}, "double");
  const std::string pane = "Panes/Pane6_SideP1";
  EXPECT_FALSE(has(pane + "/Heading"));
  Press(P1, 1, "Left", PressType::FirstPress);  // the second controller, still player 1's
  EXPECT_TRUE(Lit(pane, P2, "Left"));
  EXPECT_FALSE(Lit(pane, P1, "Left"));
}

// Both pads sit in the first side's pane, scaled to 0.65 instead of 0.8, and the instructions are
// left out. Their exact places are free as long as P1's is further left.
TEST_F(TestInputPane, RoutineShowsTwoSmallerPadsUnderTheHeading) {
  Open(true, "dance", {P1, P2}, "routine");
  const std::string pane = "Panes/Pane6_SideP1";
  EXPECT_TRUE(has(pane + "/Heading"));
  EXPECT_DOUBLE_EQ(find(pane + "/TestPadP1").state().zoom_x, 0.65);
  EXPECT_LT(find(pane + "/TestPadP1").state().x, find(pane + "/TestPadP2").state().x);
  EXPECT_FALSE(has(pane + "/Instructions"));
}

}  // namespace
}  // namespace qlv::Results
