/*
 * Runs the frame that TouchButtons builds against a simulated host: a typical test reports buttons
 * through host.touch, builds the frame, lets one frame pass and reads the actors by name. Reports
 * are read again as frames pass, so a change to host.touch shows after the next one. The first
 * fixture keeps the frame in a scene of its own and must advance it by hand; the second loads the
 * whole look, so that taps meet the card on the system layer before they get to the screen.
 */
#include "look/touch_buttons.hpp"

#include <gtest/gtest.h>

#include "core/system.hpp"
#include "host/host.hpp"
#include "look/load_steps.hpp"
#include "look/look.hpp"
#include "look/show/show.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/scene.hpp"
#include "scene/text.hpp"
#include "tests/screen_harness.hpp"

namespace qlv::Look {
namespace {

struct TouchButtonsTest : tests::ScreenTest {
  // The light show only: the system layer would draw the buttons a second time.
  TouchButtonsTest() : ScreenTest({.load_steps = [](System&) {}}) {}
  scene::Scene scene{host.messages};
  // Owned by the scene and null until Make has run, so the helpers below must not be called before
  // it.
  scene::Frame* root = nullptr;
  void SetUp() override {
    ScreenTest::SetUp();
    // The fixture's load step is empty, so the light show has to be defined by hand here.
    Show::DefineLightShow(sys);
  }
  void Make() { root = &scene.attach(TouchButtons(sys)); }
  // Advances the host first and then the scene by the same 1/60 s, since this scene is not among
  // the host's screens and would stand still otherwise.
  void Frame() {
    run_frames(1);
    scene.update(1.0 / 60);
  }
  scene::Frame* Drawing(const char* name) const { return root->child_as<scene::Frame>(name); }
  double Alpha(const char* button, const char* part) const {
    return Drawing(button)->child_as<scene::Quad>(part)->state().corner(scene::Corner::TopLeft).a;
  }
  scene::Frame* Card() const { return root->child_as<scene::Frame>("Question"); }
};

TEST_F(TouchButtonsTest, WithoutTheButtonReportNothingIsDrawn) {
  host.touch.withdraw("GetButtons");
  // The report is withdrawn before the frame is built: Make then yields an empty frame, and the
  // theme does not claim the drawing.
  Make();
  EXPECT_EQ(root->child_count(), 0u);
  EXPECT_FALSE(host.touch.theme_draws_buttons());
}

TEST_F(TouchButtonsTest, ButtonsSitOnTheirRectanglesZoomedToTheShorterSide) {
  host.touch.set_button(host::HostTouchControls::corner("Back", 10, 70, 5, 45));
  host.touch.set_button(host::HostTouchControls::corner("Unknown", 0, 10, 0, 10));
  Make();
  EXPECT_TRUE(host.touch.theme_draws_buttons());
  Frame();
  const scene::Frame* back = Drawing("Back");
  ASSERT_TRUE(back->state().visible);
  // The rectangle is left 10, right 70, top 5, bottom 45: its centre is (40, 25), and of the sides
  // 60 and 40 the shorter gives the zoom.
  EXPECT_DOUBLE_EQ(back->state().x, 40);
  EXPECT_DOUBLE_EQ(back->state().y, 25);
  EXPECT_DOUBLE_EQ(back->state().zoom_x, 40);
  // MenuButtons has a drawing but was not reported, so it exists hidden; Unknown was reported but
  // has no drawing, so no child is made for it.
  EXPECT_FALSE(Drawing("MenuButtons")->state().visible);
  EXPECT_EQ(root->child("Unknown"), nullptr);
  // A button no longer reported is hidden.
  host.touch.remove_button("Back");
  Frame();
  EXPECT_FALSE(Drawing("Back")->state().visible);
}

TEST_F(TouchButtonsTest, HeldOnAndFull) {
  host.touch.set_button(host::HostTouchControls::corner("Back", 0, 50, 0, 50));
  TouchButton menu = host::HostTouchControls::corner("MenuButtons", 700, 750, 0, 50);
  menu.On = true;
  host.touch.set_button(menu);
  TouchButton torch = host::HostTouchControls::corner("Torch", 800, 850, 0, 50);
  torch.On = true;
  host.touch.set_button(torch);
  host.touch.hold("Back", true);
  Make();
  Frame();
  EXPECT_DOUBLE_EQ(Alpha("Back", "Lit"), 0.45);
  EXPECT_DOUBLE_EQ(Alpha("Back", "Glow"), 0.32);
  // Being on lights the menu button at 0.32, less than a held one, and leaves its fill out; for
  // the torch, being on fills it instead of lighting it.
  EXPECT_DOUBLE_EQ(Alpha("MenuButtons", "Lit"), 0.32);
  EXPECT_DOUBLE_EQ(Alpha("MenuButtons", "Full"), 0);
  EXPECT_DOUBLE_EQ(Alpha("Torch", "Lit"), 0);
  EXPECT_DOUBLE_EQ(Alpha("Torch", "Full"), 0.92);
  const double glow = Alpha("Torch", "Glow");
  EXPECT_GE(glow, 0.3);
  EXPECT_LE(glow, 0.8);
  // The icon turns dark on the filled torch and stays white on a button that is merely held.
  EXPECT_EQ(Drawing("Torch")->child("Icon")->state().corner(scene::Corner::TopLeft), Colors.Night);
  EXPECT_EQ(Drawing("Back")->child("Icon")->state().corner(scene::Corner::TopLeft),
            (Color{1, 1, 1, 1}));
}

TEST_F(TouchButtonsTest, TheCornerBackGivesWayToGameplaysOwn) {
  host.touch.set_button(host::HostTouchControls::corner("Back", 0, 50, 0, 50));
  bool hud_back = true;
  // Captures the local by reference, so flipping hud_back is enough to change what the next frame
  // sees.
  sys.functions.define(fn::HudBackShown, [&hud_back] { return hud_back; });
  Make();
  host.screens.set_new_screen("ScreenGameplay");
  Frame();
  EXPECT_FALSE(Drawing("Back")->state().visible);
  hud_back = false;
  Frame();
  EXPECT_TRUE(Drawing("Back")->state().visible);
  // The HUD shows its own again, but outside gameplay that does not hide the corner button.
  hud_back = true;
  host.screens.set_new_screen("ScreenOptionsService");
  Frame();
  EXPECT_TRUE(Drawing("Back")->state().visible);
}

TEST_F(TouchButtonsTest, TheLightsQuestionCard) {
  TouchButton torch = host::HostTouchControls::corner("Torch", 800, 846, 0, 50);
  torch.Asked = true;
  torch.TakesYes = false;
  torch.Light = "Keys";
  host.theme.set_string("QLVTouch", "TorchAskKeys", "Flash the keyboard with the music?");
  host.theme.set_string("QLVTouch", "TorchOn", "On");
  host.theme.set_string("QLVTouch", "TorchNotNow", "Not now");
  host.touch.set_button(torch);
  Make();
  Frame();
  scene::Frame* card = Card();
  ASSERT_TRUE(card->state().visible);
  // The card is 380 wide with its right edge on the switch's, so its centre is 846 - 190 = 656.
  // The final state is read because the card may still be moving in.
  EXPECT_DOUBLE_EQ(card->final_state().x, 846 - 190);
  const auto* yes = card->child_as<scene::Quad>("YesEdge");
  EXPECT_DOUBLE_EQ(yes->state().width, 166);
  EXPECT_DOUBLE_EQ(yes->state().height, 32);
  EXPECT_EQ(card->child_as<scene::Text>("Line")->text(), "Flash the keyboard with the music?");
  EXPECT_EQ(card->child_as<scene::Text>("Yes")->text(), "ON");
  // Its area: the card and the notch above it, the card's top edge 14 under the switch.
  EXPECT_DOUBLE_EQ(host.touch.torch_question_area().top, 64 - 12);
  EXPECT_DOUBLE_EQ(host.touch.torch_question_area().right, 846);
  EXPECT_DOUBLE_EQ(host.touch.torch_question_area().left, 846 - 380);
  // It takes no yes yet: outlined at 0.6 with a dark fill; then solid gold.
  EXPECT_DOUBLE_EQ(yes->state().corner(scene::Corner::TopLeft).a, 0.6);
  EXPECT_EQ(card->child_as<scene::Quad>("YesFill")->state().corner(scene::Corner::TopLeft),
            Colors.Panel);
  // Changes the host's own button in place, so no second set_button is needed.
  host.touch.button("Torch")->TakesYes = true;
  Frame();
  EXPECT_EQ(card->child_as<scene::Quad>("YesFill")->state().corner(scene::Corner::TopLeft),
            Colors.Gold);
  EXPECT_EQ(card->child_as<scene::Text>("Yes")->state().corner(scene::Corner::TopLeft),
            Colors.Night);
  // The engine closes the question: the card fades out in 0.1 s.
  host.touch.button("Torch")->Asked = false;
  Frame();
  EXPECT_NEAR(card->tween_time_left(), 0.1, 1e-6);
  // Ten frames are 0.167 s, past the 0.1 s fade; the card is hidden once that is over.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_FALSE(card->state().visible);
}

// The card on the system layer, over a screen that would act on any tap that reached it.
struct TouchCardOnTheLayer : ::testing::Test, tests::ScreenHarness {
  TouchCardOnTheLayer()
      : ScreenHarness({.load_steps = [](System& s) { RegisterLookLoadSteps(s); }}) {}
};

TEST_F(TouchCardOnTheLayer, ATapOnTheCardIsTheCardsAlone) {
  TouchButton torch = host::HostTouchControls::corner("Torch", 800, 846, 0, 50);
  torch.Asked = true;
  host.touch.set_button(torch);
  load();
  host.screens.set_new_screen("ScreenOptionsService");
  run_for(0.3);
  const tests::MessageSpy heard = spy();
  int reached = 0;
  // A tap that gets past the card ends up here: the count goes up by 1 for a touch and by 0 for
  // other input.
  Subscription tap_reached = host.screens.add_input_callback([&](const InputEvent& e) {
    reached += std::holds_alternative<TouchEvent>(e);
    return false;
  });
  const auto& card = find<scene::Frame>("SystemLayer/QLV Touch Buttons/Question");
  // A piece's own origin, carried through its world transform, gives the point to tap on the
  // screen.
  auto middle = [&card](const char* piece) {
    return card.child(piece)->world_transform().apply({0, 0, 0});
  };
  struct Case {
    const char* where;
    scene::Point3 at;
    // All answers since the start, not just this tap's: the host's list grows from case to case,
    // so the order of the cases matters.
    std::vector<bool> answers;
    int through;  // taps heard under the card so far
  };
  const scene::Point3 body = middle("Line");
  // An answer closes the question; each tap comes while it is asked again.
  for (const Case& c :
       {Case{"the body", {body.x, body.y, 0}, {}, 0}, Case{"No", middle("NoEdge"), {false}, 0},
        Case{"Yes", middle("YesEdge"), {false, true}, 0},
        Case{"beside the card", {100, 300, 0}, {false, true}, 1}}) {
    SCOPED_TRACE(c.where);
    host.touch.button("Torch")->Asked = true;
    run_for(0.3);
    ASSERT_TRUE(card.is_drawn());
    host.input.tap(c.at.x, c.at.y);
    run_frames(1);
    EXPECT_EQ(host.touch.answers(), c.answers);
    EXPECT_EQ(heard.count("TouchTap"), c.through);
    EXPECT_EQ(reached, c.through);
    // The running count is still 0 for the three taps on the card, so the gesture must be reported
    // as handled there, and not for the tap beside it.
    EXPECT_EQ(host.touch.gesture_handled(), c.through == 0);
  }
}

TEST_F(TouchButtonsTest, TheQuestionsLineByLight) {
  struct Case {
    const char* light;
    const char* key;
  };
  // An empty light and one without a line of its own, such as Camera, both fall back to TorchAsk.
  for (const Case& c :
       {Case{"Lid", "TorchAskLid"}, Case{"Keys", "TorchAskKeys"},
        Case{"LidKeys", "TorchAskLidKeys"}, Case{"", "TorchAsk"}, Case{"Camera", "TorchAsk"}}) {
    host.theme.set_string("QLVTouch", c.key, std::string("asks ") + c.key);
    TouchButton torch = host::HostTouchControls::corner("Torch", 800, 846, 0, 50);
    torch.Asked = true;
    torch.Light = c.light;
    host.touch.set_button(torch);
    Make();
    Frame();
    EXPECT_EQ(Card()->child_as<scene::Text>("Line")->text(), std::string("asks ") + c.key);
    // Takes this round's frame out before the next Make attaches another; root must not be used in
    // between.
    scene.detach(*root);
  }
}

}  // namespace
}  // namespace qlv::Look
