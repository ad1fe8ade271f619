#pragma once
// Input events as the engine hands them to the top screen's input callbacks.

#include <optional>
#include <string>
#include <variant>

#include "platform/types.hpp"

namespace qlv {

enum class PressType { FirstPress, Repeat, Release };

// The device's side of an input.
struct DeviceInput {
  std::string button;  // the device's own name of the button ("Key_a", "Left", "Mouse_left")
  std::string device;  // the device's short name ("Key", "Joy1", "Mouse"); empty when not known
  bool is_mouse = false;
  bool is_joystick = false;
};

// A button of the game: a pad arrow, Start, Back, Select, the menu buttons.
struct ButtonEvent {
  PressType type = PressType::FirstPress;
  std::string GameButton;  // the game's button: "Start", "Back", "MenuLeft", ...
  std::string button;      // the pad's button it comes from: "Left", "Start", ...
  // The side the button is mapped to; absent for a button no player owns.
  std::optional<::qlv::PlayerNumber> PlayerNumber;
  int controller = 0;
  DeviceInput device;
};

// A key of a keyboard, with the text it types (empty for keys that type nothing).
struct KeyEvent {
  PressType type = PressType::FirstPress;
  std::string key;  // "Key_a", "Key_enter", ...
  std::string text;
};

// The mouse, in screen coordinates.
struct MouseEvent {
  enum class Kind { Move, Press, Release, Scroll };
  Kind kind = Kind::Move;
  double x = 0, y = 0;
  std::string button;  // "Mouse_left", ... for presses and releases
};

// A finger on a touch screen, in screen coordinates.
struct TouchEvent {
  enum class Kind { Tap, DragBegin, DragMove, DragEnd };
  Kind kind = Kind::Tap;
  double x = 0, y = 0;
};

using InputEvent = std::variant<ButtonEvent, KeyEvent, MouseEvent, TouchEvent>;

// A first press of the game button on that player's side, from the pad button of that name.
inline ButtonEvent FirstPressOf(::qlv::PlayerNumber pn, const std::string& game_button) {
  ButtonEvent event;
  event.GameButton = game_button;
  event.button = game_button;
  event.PlayerNumber = pn;
  return event;
}

// The first press of a game button, as the menus mostly read it; null for anything else.
inline const ButtonEvent* FirstPress(const InputEvent& event) {
  const auto* button = std::get_if<ButtonEvent>(&event);
  return button && button->type == PressType::FirstPress ? button : nullptr;
}

}  // namespace qlv
