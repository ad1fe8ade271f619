/*
 * Checks how the two sides of the results screen page through numbered panes, first on a bare
 * PaneCycler and then on a running screen. The unit tests fill a Setup, turn one side and read
 * which pane each side shows, where an empty optional means that the side shows none. The screen
 * tests register seven plain frames as panes before a screen is opened, press menu buttons and
 * read visibility from the frames under "Panes".
 */
#include "results/panes.hpp"

#include <gtest/gtest.h>

#include "app/load_steps.hpp"
#include "core/system.hpp"
#include "host/host.hpp"
#include "host/screens/screen.hpp"
#include "results/context.hpp"
#include "results/results_screen.hpp"
#include "scene/frame.hpp"
#include "tests/screen_harness.hpp"

namespace qlv::Results {
namespace {

using Pane = PaneCycler::Pane;

// Panes 1 to 7 on both sides, without the ones left out; 3 and 6 take both halves.
std::vector<Pane> Panes(std::vector<int> left_out = {}) {
  // The remaining panes keep their numbers: leaving out 6 gives 1, 2, 3, 4, 5, 7, so a pane's
  // number is not its position in the list.
  std::vector<Pane> panes;
  for (int i = 1; i <= 7; ++i)
    if (std::find(left_out.begin(), left_out.end(), i) == left_out.end())
      panes.push_back({i, i == 3 || i == 6});
  return panes;
}

// one_player stays at the Setup's default here; the tests for two players are the ones that set it
// to false.
PaneCycler::Setup OnePlayer(std::array<int, 2> opening = {1, 5}, std::vector<int> left_out = {}) {
  PaneCycler::Setup s;
  s.sides = {Panes(left_out), Panes(left_out)};
  s.opening = opening;
  return s;
}

TEST(PaneCycler, OnePlayerOpensOnThePrimaryAndTheSecondaryPane) {
  PaneCycler c(OnePlayer());
  EXPECT_EQ(c.shown(1), 1);
  EXPECT_EQ(c.shown(2), 5);
  // visible takes the side first and the pane number second, the other way round from Shown in the
  // screen tests.
  EXPECT_TRUE(c.visible(1, 1));
  EXPECT_FALSE(c.visible(1, 5));
  EXPECT_TRUE(c.visible(2, 5));
}

// A number outside 1 to 7 is moved to the nearer end instead of leaving the side empty: 0 becomes
// 1 and 99 becomes 7.
TEST(PaneCycler, OpeningNumbersOutOfRangeAreClamped) {
  PaneCycler c(OnePlayer({0, 99}));
  EXPECT_EQ(c.shown(1), 1);
  EXPECT_EQ(c.shown(2), 7);
}

TEST(PaneCycler, ATurnNeverBringsBothSidesOfOnePlayerOntoOnePane) {
  struct Case {
    std::vector<int> left_out;
    int expected;
  };
  // From 4 the next pane is 5, which side 2 holds, so the turn goes on to 6. With 6 left out of
  // both lists it goes on to 7.
  for (const Case& k : {Case{{}, 6}, Case{{6}, 7}}) {
    PaneCycler c(OnePlayer({4, 5}, k.left_out));
    c.turn(1, +1);
    EXPECT_EQ(c.shown(1), k.expected);
    EXPECT_EQ(c.shown(2), 5);
  }
}

TEST(PaneCycler, TurningWrapsBothWays) {
  struct Case {
    std::array<int, 2> opening;
    int side, direction, expected;
  };
  // The last two cases wrap and skip in one turn: side 2 goes from 7 round to 1, finds side 1
  // there and ends on 2; going back from 2 it meets 1 again and wraps to 7.
  for (const Case& k : {Case{{1, 5}, 1, -1, 7}, Case{{7, 5}, 1, +1, 1}, Case{{1, 7}, 2, +1, 2},
                        Case{{1, 2}, 2, -1, 7}}) {
    PaneCycler c(OnePlayer(k.opening));
    c.turn(k.side, k.direction);
    EXPECT_EQ(c.shown(k.side), k.expected) << k.side << " " << k.direction;
    // 3 - side is the other side, and openings count from 0, so its opening is at index 2 - side:
    // for side 1 that is opening[1]. It must not have moved.
    EXPECT_EQ(c.shown(3 - k.side), k.opening[2 - k.side]);
  }
}

// With one_player off no pane is skipped: side 2 turns from 1 to 2 and stops there although side 1
// already shows 2.
TEST(PaneCycler, TwoPlayersTurnIndependentlyAndMayShowTheSamePane) {
  PaneCycler::Setup s;
  s.sides = {Panes(), Panes()};
  s.one_player = false;
  s.opening = {2, 1};
  PaneCycler c(s);
  EXPECT_EQ(c.shown(1), 2);
  EXPECT_EQ(c.shown(2), 1);
  c.turn(2, +1);
  EXPECT_EQ(c.shown(2), 2);
  EXPECT_EQ(c.shown(1), 2);
}

// A side with an empty list has no current number at all, and turning it must not disturb the
// other side. The opening numbers are the Setup's defaults here.
TEST(PaneCycler, ASideWithoutPanesIgnoresTurns) {
  PaneCycler::Setup s;
  s.sides = {Panes(), {}};
  s.one_player = false;
  PaneCycler c(s);
  c.turn(2, +1);
  EXPECT_EQ(c.shown(2), std::nullopt);
  EXPECT_EQ(c.shown(1), 1);
}

// A hidden side reports no pane but keeps its place. The right side is still at 5 while pane 3
// covers it, which is why its next turn lands on 6.
TEST(PaneCycler, DoubleStyleAWidePaneTakesBothHalvesAndGivesThemBack) {
  PaneCycler::Setup s = OnePlayer({2, 5});
  s.double_style = true;
  PaneCycler c(s);
  c.turn(1, +1);  // onto pane 3, which takes both halves
  EXPECT_EQ(c.shown(1), 3);
  EXPECT_EQ(c.shown(2), std::nullopt);
  c.turn(2, +1);  // the right side's pane 6 is wide too: it alone is shown
  EXPECT_EQ(c.shown(2), 6);
  EXPECT_EQ(c.shown(1), std::nullopt);
  c.turn(2, +1);  // pane 7; the left side steps back from its wide pane 3 to 2
  EXPECT_EQ(c.shown(2), 7);
  EXPECT_EQ(c.shown(1), 2);
}

// The turning side settles first, and then the other leaves its wide pane. So the side stepping
// back is the one that must avoid the pane just taken.
TEST(PaneCycler, DoubleStyleTheSideSteppingBackSkipsTheOtherSidesPane) {
  PaneCycler::Setup s = OnePlayer({2, 5});
  s.double_style = true;
  PaneCycler c(s);
  c.turn(1, +1);  // left on the wide pane 3
  c.turn(2, -1);  // right 5 -> 4; the left steps back from its wide pane to 2
  EXPECT_EQ(c.shown(2), 4);
  EXPECT_EQ(c.shown(1), 2);
  c.turn(1, +1);  // left 2 -> 3, wide again
  c.turn(2, -1);  // right 4 -> 3 is the left's place: on to 2; the left steps back from 3
  EXPECT_EQ(c.shown(2), 2);
  EXPECT_EQ(c.shown(1), 1);  // 2 is the right's now, so one more step back
}

TEST(PaneCycler, DoubleStyleOpeningOnAWidePaneHidesTheOtherSide) {
  PaneCycler::Setup s = OnePlayer({3, 5});
  s.double_style = true;
  PaneCycler c(s);
  EXPECT_EQ(c.shown(1), 3);
  EXPECT_EQ(c.shown(2), std::nullopt);
}

// The sides are not equal on opening: a wide pane on side 1 hides side 2, but a wide pane on side
// 2 gives way, here from 6 to 7, and side 1 stays visible.
TEST(PaneCycler, DoubleStyleTheOtherSideOpeningOnAWidePaneStepsOn) {
  PaneCycler::Setup s = OnePlayer({1, 6});
  s.double_style = true;
  PaneCycler c(s);
  EXPECT_EQ(c.shown(1), 1);
  EXPECT_EQ(c.shown(2), 7);
}

// ---- On the screen

struct PanesOnScreen : tests::ScreenTest {
  // One entry for each pane frame that hears "PaneSwitch", holding the short name of its side. It
  // is not cleared within a test.
  std::vector<std::string> switches;
  void SetUp() override {
    ScreenTest::SetUp();
    // Seven plain panes, each a frame that counts its switches.
    for (int i = 1; i <= 7; ++i)
      DefinePane(sys.context<ResultsContext>(), i, [this](const PaneArgs& a) {
        auto pane = std::make_unique<scene::Frame>();
        // The arguments are captured by copy because the handler runs long after the builder has
        // returned, when its reference parameter may be gone.
        pane->on("PaneSwitch",
                 [this, a](scene::Actor&) { switches.push_back(std::string(ShortName(a.side))); });
        return pane;
      });
  }
  void Join(std::initializer_list<PlayerNumber> players) { join(players); }
  scene::Frame& PanesFrame() { return find<scene::Frame>("Panes"); }
  // False both for a hidden frame and for one that was never built; a test that must tell these
  // apart looks up the child itself.
  bool Shown(int number, int side) {
    scene::Actor* frame = PanesFrame().child(PaneFrameName(number, side));
    return frame && frame->state().visible;
  }
};

TEST_F(PanesOnScreen, OnePlayerSeesTheirPanesOnBothSidesAndTurnsThem) {
  Join({PlayerNumber::P1});
  host.screens.set_new_screen("ScreenEvaluationStage");
  host.frame();
  EXPECT_TRUE(Shown(1, 1));
  EXPECT_TRUE(Shown(5, 2));
  EXPECT_FALSE(Shown(2, 1));
  host.input.press(PlayerNumber::P1, "MenuRight");
  host.frame();
  EXPECT_TRUE(Shown(2, 1));
  EXPECT_FALSE(Shown(1, 1));
  // One turn gives 7 panes times 2 sides, hidden ones included.
  EXPECT_EQ(switches.size(), 14u);  // every pane of both sides heard the switch
  // The right side turns with the other pad's buttons.
  host.input.press(PlayerNumber::P2, "MenuLeft");
  host.frame();
  EXPECT_TRUE(Shown(4, 2));
  EXPECT_EQ(top_screen(), "ScreenEvaluationStage");
}

TEST_F(PanesOnScreen, TwoPlayersOpenOnTheirOwnPrimaryPanes) {
  Join({PlayerNumber::P1, PlayerNumber::P2});
  // Player 1 keeps the default primary pane, so the later press has to move side 2 from 4 to 5 and
  // leave side 1 on 1.
  sys.player(PlayerNumber::P2).EvalPanePrimary = 4;
  host.screens.set_new_screen("ScreenEvaluationStage");
  host.frame();
  EXPECT_TRUE(Shown(1, 1));
  EXPECT_TRUE(Shown(4, 2));
  host.input.press(PlayerNumber::P2, "MenuRight");
  host.frame();
  EXPECT_TRUE(Shown(5, 2));
  EXPECT_TRUE(Shown(1, 1));
}

TEST_F(PanesOnScreen, APaneThatBuildsOnOneSideOnlyIsLeftOutForOnePlayer) {
  // Defining number 2 again takes the place of the plain pane from SetUp. It builds for P1 and
  // gives null for P2; with one player that drops it from side 1 too, so a turn from 1 lands on 3.
  DefinePane(sys.context<ResultsContext>(), 2,
             [](const PaneArgs& a) -> std::unique_ptr<scene::Frame> {
               if (a.side == PlayerNumber::P2) return nullptr;
               return std::make_unique<scene::Frame>();
             });
  Join({PlayerNumber::P1});
  host.screens.set_new_screen("ScreenEvaluationStage");
  host.frame();
  EXPECT_EQ(PanesFrame().child(PaneFrameName(2, 1)), nullptr);
  host.input.press(PlayerNumber::P1, "MenuRight");
  host.frame();
  EXPECT_TRUE(Shown(3, 1));
}

TEST_F(PanesOnScreen, TestInputIsBroadcastOnlyWithDedicatedMenuButtons) {
  Join({PlayerNumber::P1});
  for (bool dedicated : {false, true}) {
    host.prefs.set("OnlyDedicatedMenuButtons", Value(dedicated));
    // A new spy in each round keeps messages of the first round out of the second. The this-> is
    // needed because the local variable already hides the function of the same name in its own
    // initializer.
    const tests::MessageSpy spy = this->spy();
    host.screens.set_new_screen("ScreenEvaluationStage");
    host.frame();
    host.input.press(PlayerNumber::P1, "MenuRight");
    host.frame();
    EXPECT_EQ(spy.heard("TestInputEvent"), dedicated);
  }
}

}  // namespace
}  // namespace qlv::Results
