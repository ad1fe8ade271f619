#include "results/test_input_pane.hpp"

#include <gtest/gtest.h>

#include "scene/quad.hpp"
#include "scene/text.hpp"
#include "tests/screen_harness.hpp"

namespace qlv::Results {
namespace {

constexpr PlayerNumber P1 = PlayerNumber::P1;
constexpr PlayerNumber P2 = PlayerNumber::P2;

struct TestInputPane : tests::ScreenTest {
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
  double Alpha(const std::string& path) { return find<scene::Quad>(path).state().corners[0].a; }
};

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

TEST_F(TestInputPane, SingleLightsThePanelWhileItIsHeld) {
  Open(true, "dance", {P1}, "single");
  EXPECT_EQ(find<scene::Text>("Panes/Pane6_SideP1/Heading").text().empty(), false);
  EXPECT_TRUE(has("Panes/Pane6_SideP1/Instructions"));
  const std::string panel = "Panes/Pane6_SideP1/PadP1/Left";
  const double dark = Alpha(panel);
  Press(P1, 0, "Left", PressType::FirstPress);
  EXPECT_DOUBLE_EQ(Alpha(panel), 1);
  Press(P1, 0, "Left", PressType::Release);
  EXPECT_DOUBLE_EQ(Alpha(panel), dark);
}

TEST_F(TestInputPane, DoubleShowsBothPadsEachLightingForItsController) {
  Open(true, "dance", {P1}, "double");
  const std::string p2_left = "Panes/Pane6_SideP1/PadP2/Left";
  const std::string p1_left = "Panes/Pane6_SideP1/PadP1/Left";
  EXPECT_FALSE(has("Panes/Pane6_SideP1/Heading"));
  const double dark = Alpha(p1_left);
  Press(P1, 1, "Left", PressType::FirstPress);  // the second controller, still player 1's
  EXPECT_DOUBLE_EQ(Alpha(p2_left), 1);
  EXPECT_DOUBLE_EQ(Alpha(p1_left), dark);
}

TEST_F(TestInputPane, RoutineShowsTwoSmallerPadsUnderTheHeading) {
  Open(true, "dance", {P1, P2}, "routine");
  EXPECT_TRUE(has("Panes/Pane6_SideP1/Heading"));
  EXPECT_DOUBLE_EQ(find("Panes/Pane6_SideP1/PadP1").state().zoom_x, 0.65 * 1.5);
  EXPECT_LT(find("Panes/Pane6_SideP1/PadP1").state().x, find("Panes/Pane6_SideP1/PadP2").state().x);
  EXPECT_FALSE(has("Panes/Pane6_SideP1/Instructions"));
}

}  // namespace
}  // namespace qlv::Results
