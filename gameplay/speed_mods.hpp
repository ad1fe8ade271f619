#pragma once
// A player's speed as the gameplay screen changes it: the game command that writes it, applying
// it to the player's options, and the steps the menu buttons take before a course song's first
// note.

#include <initializer_list>
#include <optional>
#include <string>

#include "platform/types.hpp"

namespace qlv {

class System;

// The game command for a speed: "mod,%.2fx" for an X-mod, "mod,m%d" for an M-mod and "mod,c%d"
// for a C-mod.
std::string SpeedCommand(char speed_type, double speed);

// Gives the player that speed at each of the levels.
void ApplySpeed(System& sys, PlayerNumber pn, char speed_type, double speed,
                std::initializer_list<ModsLevel> levels);

// One step of the speed: up adds 0.25 to an X-mod and 10 to an M- or C-mod while the result
// stays at or below 10 (X) or 2000 (M, C); down subtracts the step while the result stays above
// 0. Nothing when the step is refused.
std::optional<double> SteppedSpeed(char speed_type, double speed, bool up);

}  // namespace qlv
