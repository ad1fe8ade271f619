#pragma once
// A player's options have one owner. They are kept in three places: the text stored in the
// profile's settings file (the state table's `PlayerOptionsString` holds it between screens),
// the engine's option levels, and the state table's `ActiveModifiers` (the theme's own options,
// the timing windows among them). The settings file, song selection, the option rows, the game
// mode and the stage's start ask and tell these functions, which keep the three in step.

#include <array>
#include <string>

#include "platform/types.hpp"

namespace qlv {

class System;

// The windows the engine judges the player by: every window in "ITG", the player's own
// (`ActiveModifiers.TimingWindows`) in the other modes.
std::array<bool, 5> EngineTimingWindows(const System& sys, PlayerNumber pn);
// Turns the player's windows on and off: the state table's and the engine's together.
void SetTimingWindows(System& sys, PlayerNumber pn, const std::array<bool, 5>& windows);

// A stored options text read in (the profile's settings file): the engine's preferred options
// from it, with the machine's fail type and the player's windows, and the state table's copy
// the engine's text of them.
void LoadStoredOptions(System& sys, PlayerNumber pn, const std::string& text);
// Song selection: the engine's preferred options back to the state table's copy where they
// drifted from it (the copy itself stays as it is).
void RestoreStoredOptions(System& sys, PlayerNumber pn);
// The stage's start: the state table's copy becomes the engine's options string of the player
// at the preferred level as it is now, which song selection applies back and the settings file
// keeps.
void KeepStoredOptions(System& sys, PlayerNumber pn);

}  // namespace qlv
