/*
 * Collects input as it arrives and hands it to the screens once a frame through deliver. Each
 * event may be stopped on its way: a key by the key watch, a tap by the system layer or by a
 * listener that captures it. Touches that pass are broadcast as messages and also given to the
 * screen as events. Mouse events can be turned into touches first, and a scheduled drag adds its
 * own steps frame by frame.
 */
#include "host/devices/input.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "host/devices/soft_keyboard.hpp"
#include "host/devices/touch_controls.hpp"
#include "host/screen_manager.hpp"
#include "platform/messages.hpp"

namespace qlv::host {
namespace {

constexpr double kFramesPerSecond = 60;
// How far the mouse moves with its button down before the click becomes a drag.
constexpr double kMouseDragDistance = 8;

// The keys are parameters because a drag's beginning is sent as StartX and StartY, the other
// touches as X and Y.
Value Point(const char* x_key, double x, const char* y_key, double y) {
  Value params = Value::table(true);
  params.as_table().set(x_key, x);
  params.as_table().set(y_key, y);
  return params;
}

}  // namespace

void HostInput::queue(const InputEvent& event) {
  queued_.push_back(event);
}

void HostInput::press(PlayerNumber pn, const std::string& button) {
  queue(FirstPressOf(pn, button));
}

void HostInput::type(const std::string& text) {
  // Text that the keyboard's edit accepts goes in whole and makes no key events.
  if (keyboard_.edit({"Text", text})) return;
  for (std::size_t i = 0; i < text.size();) {
    // One key event per UTF-8 character: bytes of the form 10xxxxxx continue the one before. "é"
    // is C3 A9, and A9 & C0 is 80, so both bytes go into a single event.
    std::size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xc0) == 0x80) ++n;
    const std::string character = text.substr(i, n);
    queue(KeyEvent{PressType::FirstPress, "Key_" + character, character});
    i += n;
  }
}

void HostInput::key(const KeyEvent& key) {
  // Only first presses are offered to the keyboard; the other press types are queued even if it
  // took the press.
  if (key.type == PressType::FirstPress) {
    if (key.key == "Key_backspace" && keyboard_.edit({"Backspace", ""})) return;
    if (key.key == "Key_enter" && keyboard_.edit({"Enter", ""})) return;
  }
  queue(key);
}

void HostInput::drag(double x, double y, double x2, double y2, double seconds) {
  queued_.emplace_back(std::in_place_type<TouchEvent>,
                       TouchEvent{TouchEvent::Kind::DragBegin, x, y});
  // Half a second makes 30 steps. The clamp keeps the count at 216000 or below, and a drag of no
  // length still gets one step.
  const int frames = std::max(
      1, static_cast<int>(std::lround(std::clamp(seconds, 0.0, 3600.0) * kFramesPerSecond)));
  drag_ = Drag{x, y, x2, y2, frames};
}

void HostInput::deliver(HostScreenManager& screens) {
  // Input that a screen causes while it handles an event waits for the next frame.
  std::vector<InputEvent> now = std::exchange(queued_, {});
  // Looked for before delivery, so a drag queued by a handler during this frame doesn't count as
  // begun.
  const bool drag_began_now = std::any_of(now.begin(), now.end(), [](const InputEvent& e) {
    const auto* t = std::get_if<TouchEvent>(&e);
    return t && t->kind == TouchEvent::Kind::DragBegin;
  });
  for (const InputEvent& event : now) deliver_one(screens, event);
  // A scheduled drag moves on one step a frame, from the frame after it began.
  if (drag_ && !drag_began_now) {
    Drag& d = *drag_;
    ++d.done;
    // From x 100 to 200 in 4 frames, the moves go to 125, 150, 175 and 200; the end follows the
    // last move in the same frame.
    const double f = static_cast<double>(d.done) / d.frames;
    deliver_one(screens, TouchEvent{TouchEvent::Kind::DragMove, d.x + (d.x2 - d.x) * f,
                                    d.y + (d.y2 - d.y) * f});
    if (d.done >= d.frames) {
      // Built before the reset because `d` refers into drag_. The reset comes before delivery so
      // that a new drag scheduled by a handler isn't wiped.
      const TouchEvent end{TouchEvent::Kind::DragEnd, d.x2, d.y2};
      drag_.reset();
      deliver_touch(screens, end);
    }
  }
}

void HostInput::deliver_one(HostScreenManager& screens, const InputEvent& event) {
  if (const auto* key = std::get_if<KeyEvent>(&event); key && key_watch_ && key_watch_(*key))
    return;
  // In this mode the screen never gets the mouse event itself, only the touch made from it, if
  // there is one.
  if (const auto* mouse = std::get_if<MouseEvent>(&event); mouse && touch_.MouseActsAsTouch()) {
    if (std::optional<TouchEvent> finger = mouse_touch(*mouse)) deliver_touch(screens, *finger);
    return;
  }
  const auto* touch = std::get_if<TouchEvent>(&event);
  // The system layer comes first, so a tap it takes is neither offered for capture nor broadcast.
  if (touch && taken_by_system_layer(screens, *touch)) return;
  // Under an open dialog the screen's objects hear no touches.
  if (touch && !screens.modal_open() && captured(*touch)) return;
  if (touch && !screens.modal_open()) broadcast_touch(*touch);
  // Reached even under an open dialog: only the capture and the broadcast are left out there.
  screens.input(event);
}

bool HostInput::captured(const TouchEvent& touch) {
  if (touch.kind != TouchEvent::Kind::Tap) return false;
  // The gesture is begun before the broadcast, and its handled mark is read straight after, so a
  // listener must answer while it handles the message.
  touch_.begin_gesture();
  messages_.broadcast("TouchTapCapture", Point("X", touch.x, "Y", touch.y));
  return touch_.gesture_handled();
}

void HostInput::deliver_touch(HostScreenManager& screens, const TouchEvent& touch) {
  if (taken_by_system_layer(screens, touch) || captured(touch)) return;
  broadcast_touch(touch);
  const InputEvent event(std::in_place_type<TouchEvent>, touch);
  screens.input(event);
}

bool HostInput::taken_by_system_layer(HostScreenManager& screens, const TouchEvent& touch) {
  if (touch.kind != TouchEvent::Kind::Tap) return false;
  touch_.begin_gesture();
  if (!screens.take_tap(touch.x, touch.y)) return false;
  // Marks the gesture as handled for others that ask about it, since the caller stops here.
  touch_.SetGestureHandled();
  return true;
}

void HostInput::broadcast_touch(const TouchEvent& touch) {
  switch (touch.kind) {
    case TouchEvent::Kind::Tap:
      // A tap is a whole touch in one event, so listeners get the beginning, the tap and the end
      // in turn at the same point.
      touch_.begin_gesture();
      messages_.broadcast("TouchBegan", Point("X", touch.x, "Y", touch.y));
      messages_.broadcast("TouchTap", Point("X", touch.x, "Y", touch.y));
      messages_.broadcast("TouchEnded", Point("X", touch.x, "Y", touch.y));
      break;
    case TouchEvent::Kind::DragBegin:
      // Moves and the end begin no gesture of their own; the whole drag is one gesture.
      touch_.begin_gesture();
      messages_.broadcast("TouchBegan", Point("X", touch.x, "Y", touch.y));
      messages_.broadcast("TouchDragBegin", Point("StartX", touch.x, "StartY", touch.y));
      break;
    case TouchEvent::Kind::DragMove:
      messages_.broadcast("TouchDragMove", Point("X", touch.x, "Y", touch.y));
      break;
    case TouchEvent::Kind::DragEnd:
      messages_.broadcast("TouchDragEnd", Point("X", touch.x, "Y", touch.y));
      messages_.broadcast("TouchEnded", Point("X", touch.x, "Y", touch.y));
      break;
  }
}

// Follows the left button from press to release. A press alone gives nothing, because only what
// comes next tells a tap from a drag.
std::optional<TouchEvent> HostInput::mouse_touch(const MouseEvent& mouse) {
  switch (mouse.kind) {
    case MouseEvent::Kind::Press:
      if (mouse.button != "Mouse_left") return std::nullopt;
      mouse_down_ = TouchEvent{TouchEvent::Kind::Tap, mouse.x, mouse.y};
      mouse_dragging_ = false;
      return std::nullopt;
    case MouseEvent::Kind::Move:
      if (!mouse_down_) return std::nullopt;
      if (mouse_dragging_) return TouchEvent{TouchEvent::Kind::DragMove, mouse.x, mouse.y};
      // Pressed at (100, 100), a move to (105, 105) is about 7.1 away and ignored; (106, 106) is
      // about 8.5 away and starts a drag.
      if (std::hypot(mouse.x - mouse_down_->x, mouse.y - mouse_down_->y) < kMouseDragDistance)
        return std::nullopt;
      mouse_dragging_ = true;
      // The drag begins where the button went down; the present position is reported only from the
      // next move.
      return TouchEvent{TouchEvent::Kind::DragBegin, mouse_down_->x, mouse_down_->y};
    case MouseEvent::Kind::Release: {
      if (mouse.button != "Mouse_left" || !mouse_down_) return std::nullopt;
      // Clearing the press makes later moves count for nothing until the button goes down again.
      const TouchEvent down = *std::exchange(mouse_down_, std::nullopt);
      if (mouse_dragging_) return TouchEvent{TouchEvent::Kind::DragEnd, mouse.x, mouse.y};
      // A click is a tap at the point of the press, even if the mouse slipped a little before the
      // release.
      return down;
    }
    case MouseEvent::Kind::Scroll:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace qlv::host
