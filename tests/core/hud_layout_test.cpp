/*
 * Checks where the error bar, measure counter, subtractive score and combo go around the judgment,
 * as vertical positions worked out by GetGameplayLayout. The helper Layout writes one set of
 * options into P1's modifiers, asks for the layout and drops the combo, so the stacking cases
 * compare just the aids; the combo tests call GetGameplayLayout themselves. Positions hang on the
 * display size at the time of the call, on the reverse flag and on the game mode.
 */
#include "core/hud_layout.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "core/system.hpp"
#include "host/host.hpp"
#include "tests/player_numbers.hpp"

namespace qlv {
namespace {

// The cases fill this by position, so the order of the fields matters; the defaults leave the aids
// off and a judgment graphic on.
struct Options {
  const char* error_bar = "None";
  bool error_bar_up = false;
  const char* judgment = "Tessa 2x6 (doubleres).png";
  const char* counter = "None";
  bool counter_up = false;
  bool subtractive = false;
  bool hide_lookahead = false;
};

struct HudLayoutTest : ::testing::Test {
  host::Host host;
  System sys{host.services()};
  void SetUp() override {
    host.display.set_size(854, 480);  // vertical centre 240
    sys.load();
  }
  GameplayLayout Layout(const Options& o, bool reverse) {
    ActiveModifiers& m = sys.player(P1).ActiveModifiers;
    m.ErrorBar = o.error_bar;
    m.ErrorBarUp = o.error_bar_up;
    m.JudgmentGraphic = o.judgment;
    m.MeasureCounter = o.counter;
    m.MeasureCounterUp = o.counter_up;
    m.SubtractiveScoring = o.subtractive;
    m.HideLookahead = o.hide_lookahead;
    GameplayLayout layout = GetGameplayLayout(sys, P1, reverse);
    layout.Combo.reset();  // its own test below
    return layout;
  }
};

// The score goes on the side away from the counter, 182 against 253 in the first case. With the
// counter up and the lookahead hidden they share a line, both at 227 in the third. Without a
// judgment graphic the bar takes the judgment's own place at 210 and is 30 high, not 10.
TEST_F(HudLayoutTest, AidsStackAroundTheJudgment) {
  struct Case {
    const char* what;
    Options options;
    bool reverse;
    GameplayLayout layout;
  };
  // The judgment stands 30 above the centre, or below it in reverse, and takes 20 each way: 190 to
  // 230 when not reversed. A bar is placed 5 past that edge and uses 15; a counter or score is
  // placed 8 past the last edge. So going down: edge 230, bar at 235, edge 245, counter at 253.
  const std::vector<Case> cases{
      {"all below but the score",
       {"Colorful", false, "Tessa 2x6 (doubleres).png", "16th", false, true, false},
       false,
       {ErrorBarPlacement{235, 10}, HudPlacement{253}, HudPlacement{182}}},
      {"reversed, all up",
       {"Colorful", true, "Tessa 2x6 (doubleres).png", "16th", true, true, false},
       true,
       {ErrorBarPlacement{245, 10}, HudPlacement{227}, HudPlacement{298}}},
      {"reversed, all up, lookahead hidden",
       {"Colorful", true, "Tessa 2x6 (doubleres).png", "16th", true, true, true},
       true,
       {ErrorBarPlacement{245, 10}, HudPlacement{227}, HudPlacement{227}}},
      {"bar in place of the judgment",
       {"Monochrome", false, "None", "32nd", false, false, false},
       false,
       {ErrorBarPlacement{210, 30}, HudPlacement{238}, std::nullopt}},
      {"counter and score alone, counter below",
       {"None", false, "Tessa 2x6 (doubleres).png", "8th", false, true, true},
       false,
       {std::nullopt, HudPlacement{238}, HudPlacement{182}}},
      {"counter up, score below it",
       {"None", false, "Tessa 2x6 (doubleres).png", "8th", true, true, false},
       false,
       {std::nullopt, HudPlacement{182}, HudPlacement{238}}},
      {"bar up then score above it",
       {"Text", true, "Tessa 2x6 (doubleres).png", "None", true, true, true},
       false,
       {ErrorBarPlacement{185, 10}, std::nullopt, HudPlacement{167}}},
      {"all aids off", {}, false, {}},
      {"all aids off, reversed", {}, true, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Layout(c.options, c.reverse), c.layout) << c.what;
}

TEST_F(HudLayoutTest, TheComboIsPushedClearOfTheAids) {
  struct Case {
    Options options;
    bool reverse;
    double combo_y;
  };
  // The combo rests 30 from the centre and moves when the stack's edge comes within 20 of it: 245
  // + 20 = 265 stays short of 270, 266 + 20 = 286 does not.
  const std::vector<Case> cases{
      {{}, false, 270},
      {{}, true, 210},
      // The error bar below the judgment: its foot at 245 leaves the combo at 270.
      {{"Colorful", false}, false, 270},
      // Bar and counter below: the judgment's foot goes to 266, the combo to 286.
      {{"Colorful", false, "Tessa 2x6 (doubleres).png", "16th", false}, false, 286},
      // In reverse with the counter up over a bar up: the top at 215, the combo at 195.
      {{"Colorful", true, "Tessa 2x6 (doubleres).png", "16th", true}, true, 195},
  };
  for (const Case& c : cases) {
    // Layout would drop the combo, so the options are set here; the judgment graphic and score
    // options of a case are not applied.
    ActiveModifiers& m = sys.player(P1).ActiveModifiers;
    m.ErrorBar = c.options.error_bar;
    m.ErrorBarUp = c.options.error_bar_up;
    m.MeasureCounter = c.options.counter;
    m.MeasureCounterUp = c.options.counter_up;
    const GameplayLayout layout = GetGameplayLayout(sys, P1, c.reverse);
    ASSERT_TRUE(layout.Combo);
    EXPECT_DOUBLE_EQ(layout.Combo->y, c.combo_y) << c.options.error_bar << " " << c.reverse;
  }
}

TEST_F(HudLayoutTest, CasualModeHasNoLayout) {
  sys.global().GameMode = "Casual";
  const GameplayLayout layout =
      Layout({"Colorful", false, "Tessa 2x6 (doubleres).png", "16th", false, true, false}, false);
  EXPECT_TRUE(layout.empty());
  ASSERT_TRUE(GetGameplayLayout(sys, P1, false).Combo);  // the combo keeps its place
}

TEST_F(HudLayoutTest, FollowsTheScreenHeight) {
  host.display.set_size(1280, 720);  // centre 360: judgment at 330, band 310 to 350
  const GameplayLayout layout =
      Layout({"Colorful", false, "Tessa 2x6 (doubleres).png", "None", false, false, false}, false);
  ASSERT_TRUE(layout.ErrorBar);
  EXPECT_EQ(*layout.ErrorBar, (ErrorBarPlacement{355, 10}));
}

}  // namespace
}  // namespace qlv

namespace qlv {
namespace {

// On a portrait screen the aids stand around the note field's centre line, y 230, not the
// screen's middle.
TEST_F(HudLayoutTest, OnAPortraitScreenTheAidsFollowTheFieldsCentreLine) {
  // Built on half the screen height, 569, the bar would be at 564 instead of 225.
  host.display.set_size(640, 1138);
  Options bar;
  bar.error_bar = "Colorful";
  const GameplayLayout layout = Layout(bar, false);
  ASSERT_TRUE(layout.ErrorBar);
  EXPECT_EQ(layout.ErrorBar->y, 230 - 30 + 20 + 5);  // just below the judgment
}

}  // namespace
}  // namespace qlv
