#pragma once
// The input test over song selection: the screen darkens and a pad per side lights the panels
// held, until Start or Back gives the input back to the wheel. It exists only in event mode and
// for the games whose pads it draws (dance, pump, techno).

#include <memory>

#include "platform/input.hpp"
#include "platform/screens.hpp"
#include "platform/value.hpp"

namespace qlv {

class System;
namespace scene {
class Actor;
class Frame;
}  // namespace scene

// The engine's input event as the "TestInputEvent" message carries it to every test pad:
// button, GameButton, PlayerNumber, controller ("GameController_1" or "_2"), type
// ("InputEventType_FirstPress", "_Repeat", "_Release") and DeviceInput {device, button}.
Value TestInputEventParams(const ButtonEvent& event);
// The engine's name of the first (0) or the second controller.
std::string ControllerName(int controller);

// A 3 by 3 pad of the current game's panels in the player's colour: on every "TestInputEvent"
// of its player it lights the panel the event names on a first press and darkens it otherwise.
std::unique_ptr<scene::Frame> TestInputPad(System& sys, PlayerNumber player);

// The overlay child "TestInput", hidden until "ShowTestInput"; null where there is none.
std::unique_ptr<scene::Frame> TestInputOverlay(System& sys);

// The callback that holds the input while the test shows; Start or Back (pressed, not
// released) queue "DirectInputToEngine" on the overlay. It leaves every event unhandled.
ScreenManager::InputCallback TestInputHandler(System& sys, scene::Actor& overlay);

}  // namespace qlv
