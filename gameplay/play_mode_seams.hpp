#pragma once
// What the gameplay screen asks of the play modes as a stage starts: the computer opponent's
// options in a Battle, the Marathon's fail at once, and the Workout's and the Tutorial's own
// set-up. Each is an overridable function whose stock definition does nothing (without the play
// modes there is no such mode); the play modes (modes/) define them.

#include <memory>
#include <string>
#include <vector>

#include "core/overridable.hpp"
#include "platform/types.hpp"
#include "scene/frame.hpp"

namespace qlv {

class System;

// A play mode's layer of the gameplay screen, built on every song: an empty frame outside its
// mode (and, stock, always: without the play modes there is no such mode).
using ModeLayer = Overridable<std::unique_ptr<scene::Frame>()>;

namespace fn::PlayModes {
// In a Battle against the computer (an enabled player who is not human): the computer's
// preferred options become the first human player's speed, "Overhead", the flat noteskin (the
// note one when the human plays the flat one) when it is installed, and "Reverse" when the human
// plays in reverse. Otherwise nothing.
inline constexpr Overridable<void()> SetUpCpu{"QLV.PlayModes.SetUpCpu"};
// In a Marathon that is not a Workout: every human player fails at once (at the stage, song and
// current levels). Otherwise nothing.
inline constexpr Overridable<void()> FailCourseImmediately{"QLV.PlayModes.FailCourseImmediately"};
// The underlay's Battle layer (the battle plates, the tug of war, the attacks called out and the
// computer's lane panel) and Survival layer (each player's clock), after the plates.
inline constexpr ModeLayer BattleLayer{"QLV.PlayModes.BattleLayer"};
inline constexpr ModeLayer SurvivalLayer{"QLV.PlayModes.SurvivalLayer"};
}  // namespace fn::PlayModes

namespace fn::LateJoin {
// The overlay's notice of a side that asked to join the next song.
inline constexpr ModeLayer Notice{"QLV.LateJoin.Notice"};
}  // namespace fn::LateJoin

namespace fn::Workout {
// While a Workout is on, nobody fails: every human player's fail type is off at the stage, song
// and current levels.
inline constexpr Overridable<void()> SetUpGameplay{"QLV.Workout.SetUpGameplay"};
// The underlay's last layer (each player's calories, clock and goal on the plate) and the
// overlay's goal banner.
inline constexpr ModeLayer PlateLayer{"QLV.Workout.PlateLayer"};
inline constexpr ModeLayer GoalBanner{"QLV.Workout.GoalBanner"};
}  // namespace fn::Workout

namespace fn::Tutorial {
// The Tutorial's fixed options as its song starts; nothing outside it.
inline constexpr Overridable<void()> SetUpGameplay{"QLV.Tutorial.SetUpGameplay"};
// The overlay's lesson over the notes.
inline constexpr ModeLayer Overlay{"QLV.Tutorial.Overlay"};
}  // namespace fn::Tutorial

// The computer's options for a human's speed, noteskin and reverse, with the noteskins installed
// for the game: the human's speed (a C- or M-mod in whole beats a minute, an X-mod to the
// hundredth; an X-mod of 1 for a speed that is none), Overhead, the other of the two flat
// noteskins where it is installed, Reverse; everything else the engine's own defaults.
PlayerOptions CpuOptions(char speed_type, double speed, const std::string& human_noteskin,
                         bool human_reverse, const std::vector<std::string>& noteskins);

// Defines the stock set-ups.
void DefinePlayModeSeams(System& sys);

}  // namespace qlv
