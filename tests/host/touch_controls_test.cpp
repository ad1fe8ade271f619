/*
 * Checks how taps, drags and mouse events become touch messages, and how on-screen buttons keep
 * their state. Gesture tests queue input on a host, run frames, and then compare what a message
 * spy heard. Button tests need no host: they drive HostTouchControls directly, with advance as the
 * clock.
 */
#include "host/devices/touch_controls.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/host.hpp"
#include "tests/screen_harness.hpp"

namespace qlv::host {
namespace {

// What the touch controls broadcast, as "name x y".
struct TouchInput : ::testing::Test {
  // Must stay above spy, which is built from its messages and has to be destroyed first.
  Host host;
  tests::MessageSpy spy{host.messages};
  // Keeps the order of arrival and skips messages of other names. The start of a drag carries its
  // position under StartX and StartY, so each kind names its own keys.
  std::vector<std::string> heard() const {
    struct Kind {
      const char *name, *x, *y;
    };
    static constexpr Kind kKinds[] = {{"TouchTap", "X", "Y"},
                                      {"TouchDragBegin", "StartX", "StartY"},
                                      {"TouchDragMove", "X", "Y"},
                                      {"TouchDragEnd", "X", "Y"}};
    std::vector<std::string> out;
    for (const tests::MessageSpy::Message& m : spy.messages())
      for (const Kind& k : kKinds)
        if (m.name == k.name)
          out.push_back(m.name + " " + FormatNumber(m.params.get(k.x).as_number()) + " " +
                        FormatNumber(m.params.get(k.y).as_number()));
    return out;
  }
  void Mouse(MouseEvent::Kind kind, double x, double y) {
    host.input.queue(MouseEvent{kind, x, y, "Mouse_left"});
  }
};

TEST_F(TouchInput, ADragMovesOnceAFrameAndEndsWhereItWasHeaded) {
  // 60 pixels in 3/60 of a second is 20 a frame, which gives the moves to 280, 260 and 240.
  host.input.drag(100, 300, 100, 240, 3.0 / 60);
  tests::RunFrames(host, 5);
  EXPECT_EQ(heard(), (std::vector<std::string>{"TouchDragBegin 100 300", "TouchDragMove 100 280",
                                               "TouchDragMove 100 260", "TouchDragMove 100 240",
                                               "TouchDragEnd 100 240"}));
  EXPECT_FALSE(host.input.dragging());
}

TEST_F(TouchInput, EveryGestureBeginsUnmarked) {
  host.touch.SetGestureHandled();
  host.input.tap(5, 5);
  tests::RunFrames(host, 1);
  // The mark set before the tap is gone, so one gesture being handled does not silence the next.
  EXPECT_FALSE(host.touch.gesture_handled());
  host.touch.SetGestureHandled();
  EXPECT_TRUE(host.touch.gesture_handled());
}

TEST_F(TouchInput, TheMouseActsAsAFingerOnlyWhenTheEngineSaysSo) {
  Mouse(MouseEvent::Kind::Press, 10, 10);
  Mouse(MouseEvent::Kind::Release, 10, 10);
  // Running the frame uses up both events, so they do not turn into a tap once the mouse is
  // allowed.
  tests::RunFrames(host, 1);
  EXPECT_TRUE(heard().empty());
  host.touch.set_mouse_as_touch(true);
  // A click is a tap; a small wobble stays a tap.
  Mouse(MouseEvent::Kind::Press, 10, 10);
  // Moving 2 pixels each way is too little for a drag, and the tap is reported where the button
  // went down, at 10 10.
  Mouse(MouseEvent::Kind::Move, 12, 12);
  Mouse(MouseEvent::Kind::Release, 12, 12);
  // Moving with the button down is a drag.
  Mouse(MouseEvent::Kind::Press, 50, 50);
  Mouse(MouseEvent::Kind::Move, 50, 70);
  // Both moves fall in the same frame, so only the last, 50 90, is broadcast; the end takes the
  // place of the release.
  Mouse(MouseEvent::Kind::Move, 50, 90);
  Mouse(MouseEvent::Kind::Release, 50, 95);
  // A move without the button down is nothing.
  Mouse(MouseEvent::Kind::Move, 1, 1);
  tests::RunFrames(host, 1);
  EXPECT_EQ(heard(), (std::vector<std::string>{"TouchTap 10 10", "TouchDragBegin 50 50",
                                               "TouchDragMove 50 90", "TouchDragEnd 50 95"}));
}

TEST(HostTouchControls, ButtonsHeldAndTheLightsQuestion) {
  HostTouchControls touch;
  EXPECT_TRUE(touch.offers("GetButtons"));
  EXPECT_FALSE(touch.offers("Teleport"));
  touch.withdraw("SetTorchQuestionArea");
  EXPECT_FALSE(touch.offers("SetTorchQuestionArea"));
  touch.set_button(HostTouchControls::corner("Back", 0, 50, 0, 50));
  TouchButton torch = HostTouchControls::corner("Torch", 800, 850, 0, 50);
  torch.Asked = true;
  torch.TakesYes = false;
  touch.set_button(torch);
  touch.hold("Back", true);
  touch.advance(0.5);
  touch.advance(0.25);
  // Time adds up only for the button being held, 0.5 + 0.25 here, and letting go sets it back to
  // 0.
  EXPECT_DOUBLE_EQ(touch.GetButtons()[0].Held, 0.75);
  EXPECT_EQ(touch.GetButtons()[1].Held, 0);
  touch.hold("Back", false);
  EXPECT_EQ(touch.GetButtons()[0].Held, 0);
  touch.AnswerTorchLights(true);
  // A yes turns the torch on, closes the question and is added to the answers.
  EXPECT_TRUE(touch.button("Torch")->On);
  EXPECT_FALSE(touch.button("Torch")->Asked);
  EXPECT_EQ(touch.answers(), std::vector<bool>{true});
  touch.remove_button("Torch");
  EXPECT_EQ(touch.GetButtons().size(), 1u);
}

}  // namespace
}  // namespace qlv::host

namespace qlv::host {
namespace {

TEST(TouchControls, HeldIsCountedInWholeUnitsAndTheBackMovesForAScreen) {
  HostTouchControls touch;
  touch.set_button(HostTouchControls::corner("Back", 0, 40, 0, 40));
  touch.hold("Back", true);
  EXPECT_TRUE(touch.take_touch_down("Back"));
  EXPECT_FALSE(touch.take_touch_down("Back"));  // once a hold
  // Adding 1/60 as a double 600 times would drift away from 10, which the exact comparison below
  // does not allow; 600 whole units over 60 give it exactly.
  for (int i = 0; i < 600; ++i) touch.advance(1.0 / 60);
  EXPECT_EQ(touch.button("Back")->Held, 10.0);  // exact: no sum of sixtieths
  touch.SetBackButton(8, 0, 60, 52);
  // Moving a second time must not take the first move's place as the one to restore: Right goes
  // back to 40, not 60. The hold goes on through both moves.
  touch.SetBackButton(8, 0, 64, 64);
  EXPECT_EQ(touch.button("Back")->Right, 64);
  EXPECT_EQ(touch.button("Back")->Held, 10.0);
  touch.restore_back_button();
  EXPECT_EQ(touch.button("Back")->Right, 40);  // where it was before the first move
  touch.hold("Back", false);
  EXPECT_EQ(touch.button("Back")->Held, 0);
  // A Back made by the move goes away with it.
  touch.remove_button("Back");
  // There is no Back at this point, so the move makes one, and restoring has no earlier place to
  // return it to.
  touch.SetBackButton(8, 0, 60, 52);
  ASSERT_NE(touch.button("Back"), nullptr);
  touch.restore_back_button();
  EXPECT_EQ(touch.button("Back"), nullptr);
}

}  // namespace
}  // namespace qlv::host
