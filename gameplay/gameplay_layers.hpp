#pragma once
// The gameplay screen's layers around the engine's note fields: the underlay (the rules every
// stage starts under, the stage, the lane panels and the plates), the overlay (the give-up check
// and each player's empty record with its trackers) and the overlays of embedded play and
// replays. Every gameplay screen takes them through the screen configuration's fallbacks.

#include <memory>
#include <optional>
#include <string>

#include "core/overridable.hpp"
#include "platform/subscription.hpp"
#include "platform/types.hpp"
#include "scene/frame.hpp"

namespace qlv {

class System;

namespace fn::MoneyMatch {
// As a money match's song is built, before the stage copies the options: the ranked rules;
// gives the speed of a C-mod that was turned into the M-mod of that speed, or nothing.
inline constexpr Overridable<std::optional<double>()> ApplyRulesForSong{
    "QLV.MoneyMatch.ApplyRulesForSong"};
}  // namespace fn::MoneyMatch

namespace fn::ITL {
// As a song of the outside event's mode is built, after its rules: a player on a C-mod moved to
// the M-mod of that speed for a chart that takes no C-mod, in words; nothing when not moved.
inline constexpr Overridable<std::optional<std::string>(PlayerNumber)> KeepSpeedForNoCmod{
    "QLV.ITL.KeepSpeedForNoCmod"};
}  // namespace fn::ITL

// What the underlay decides as it loads and keeps for the whole screen.
struct GameplayFlags {
  bool battle = false;
  bool tutorial = false;
  bool money_match = false;
  bool step_stats_built = false;
  bool left_ctrl_held = false;
  Subscription keyboard_restart;  // the restart's input handler, from the screen's start
};

// The rules that must hold as a stage starts, before the engine copies the players' options
// into the stage: a full menu timer for the next song selection, the game mode's preferences,
// the computer opponent's options in a Battle, the routine style's shared speed and mini.
// Fills the flags. At the screen's start the underlay then runs the play modes' set-up (a
// Marathon's fail at once, the Workout's and the Tutorial's).
void ApplyStartOfStageRules(System& sys, GameplayFlags& flags);

// The routine's game command for the master player's options: "mod,1.50x;mod,25% mini".
std::string RoutineSpeedCommand(char speed_type, double speed, const std::string& mini);

// The names of the underlay's and overlay's trees.
inline constexpr const char* kGameplayUnderlay = "GameplayUnderlay";
inline constexpr const char* kGameplayOverlay = "GameplayOverlay";

std::unique_ptr<scene::Frame> GameplayUnderlay(System& sys);
std::unique_ptr<scene::Frame> GameplayOverlay(System& sys);
std::unique_ptr<scene::Frame> EmbedOverlay(System& sys);
std::unique_ptr<scene::Frame> ReplayOverlay(System& sys);

// Registers the layers and the screen's behaviours (the white count, the entrance flag).
void InstallGameplayLayers(System& sys);

}  // namespace qlv
