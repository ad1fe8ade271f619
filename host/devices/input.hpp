#pragma once
// The input that reaches the host between frames, held until the next frame's input step hands
// it to the top screen in the order it came. Touches are also the touch controls' broadcasts,
// in screen coordinates: "TouchTap" {X, Y}, "TouchDragBegin" {StartX, StartY}, "TouchDragMove"
// {X, Y} and "TouchDragEnd" {X, Y}, with the finger's touch down before them ("TouchBegan"
// {X, Y}: before a tap and a drag's begin) and its lift after ("TouchEnded" {X, Y}: after a tap
// and a drag's end); each tap and drag begins a gesture of its own, which
// whoever uses it marks through the touch controls. A tap on an object of the system layer
// that takes touches (HostScreenManager::take_tap) is that object's alone. While the touch
// controls take the mouse as a finger, a click is a tap and a drag with a button down is a drag.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/input.hpp"

namespace qlv {
class MessageBus;
}

namespace qlv::host {

class HostScreenManager;
class HostSoftKeyboard;
class HostTouchControls;

class HostInput {
 public:
  HostInput(MessageBus& messages, HostTouchControls& touch, HostSoftKeyboard& keyboard)
      : messages_(messages), touch_(touch), keyboard_(keyboard) {}

  void queue(const InputEvent& event);
  // A first press of a game button ("Start", "Back", "Select", "MenuLeft", ...) on that
  // player's side.
  void press(PlayerNumber pn, const std::string& button);
  void tap(double x, double y) { queue(TouchEvent{TouchEvent::Kind::Tap, x, y}); }
  // The keys that type that text, one key a character (UTF-8), each with the character it types;
  // while the on-screen keyboard is shown, one edit of that text on it instead.
  void type(const std::string& text);
  // A key of the keyboard; while the on-screen keyboard is shown, Backspace and Enter are its
  // edits instead.
  void key(const KeyEvent& key);
  // A finger put down at (x, y) that moves in a straight line to (x2, y2) over that many
  // seconds, one move a frame, and is lifted there.
  void drag(double x, double y, double x2, double y2, double seconds);
  // Whether a drag is still under way.
  bool dragging() const { return drag_.has_value(); }

  // A watch over every keyboard key as it is delivered, before the top screen hears it: a key it
  // takes goes no further (the online-service client's feedback chord).
  void set_key_watch(std::function<bool(const KeyEvent&)> watch) { key_watch_ = std::move(watch); }

  // The frame's input step.
  void deliver(HostScreenManager& screens);
  std::size_t queued() const { return queued_.size(); }

 private:
  struct Drag {
    double x, y, x2, y2;
    int frames, done = 0;
  };
  void deliver_one(HostScreenManager& screens, const InputEvent& event);
  void deliver_touch(HostScreenManager& screens, const TouchEvent& touch);
  void broadcast_touch(const TouchEvent& touch);
  // The tap offered first as "TouchTapCapture" {X, Y}: whether a listener took it (marked the
  // gesture used); a taken tap goes no further.
  bool captured(const TouchEvent& touch);
  // A tap an object of the system layer takes (the gesture marked used); it goes no further.
  bool taken_by_system_layer(HostScreenManager& screens, const TouchEvent& touch);
  // The mouse taken as a finger: the touch it makes, if any.
  std::optional<TouchEvent> mouse_touch(const MouseEvent& mouse);

  MessageBus& messages_;
  HostTouchControls& touch_;
  HostSoftKeyboard& keyboard_;
  std::vector<InputEvent> queued_;
  std::optional<Drag> drag_;
  std::function<bool(const KeyEvent&)> key_watch_;
  // The mouse button's way down: where it went down and whether it has become a drag.
  std::optional<TouchEvent> mouse_down_;
  bool mouse_dragging_ = false;
};

}  // namespace qlv::host
