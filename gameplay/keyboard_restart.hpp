#pragma once
// The keyboard restart of event mode: the left Ctrl held, then R, backs the gameplay screen out
// into the gameplay screen the flow names, so the same stage loads again as a restart (no build,
// the player's restart sound).

#include <string_view>

#include "platform/input.hpp"
#include "platform/subscription.hpp"

namespace qlv {

class System;
struct GameplayFlags;

inline constexpr std::string_view kLeftCtrlKey = "Key_left ctrl";
inline constexpr std::string_view kRestartKey = "Key_r";

// Follows one key event: a first press of the left Ctrl sets the flag and its release clears
// it; true for a first press of R while the flag is set.
bool RestartKeyPressed(bool& left_ctrl_held, const KeyEvent& event);

// Whether the screen takes the keyboard restart: the theme preference KeyboardFeatures and the
// engine preference EventMode on, course mode off.
bool KeyboardRestartAllowed(const System& sys);

// Backs the top screen out into the gameplay screen the flow names; nothing on a screen that is
// already leaving.
void RestartStage(System& sys);

// Adds the restart's input handler to the top screen (it never takes an event) when the screen
// takes it; a money match live as the screen loaded keeps R from restarting. The handler lives
// while the handle does, at most as long as the screen; it keeps the left Ctrl in the flags,
// which must outlive it.
[[nodiscard]] Subscription AddKeyboardRestart(System& sys, GameplayFlags& flags);

}  // namespace qlv
