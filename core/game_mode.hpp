#pragma once
// Game modes and the engine preferences they manage: timing windows, combo and life rules,
// the statistics file each mode keeps its scores in, and the one fail type every player plays
// with.

#include <string>
#include <string_view>

#include "platform/types.hpp"

namespace qlv {

class System;

// Writes the current game mode's managed preferences into the engine.
void ApplyGameModePreferences(System& sys);
// The whole switch to the current game mode: its preferences, every human player's timing
// windows, hiding threshold and fail setting, and its statistics prefix.
void SetGameModePreferences(System& sys);
// Puts the managed preferences back to the engine's defaults and saves the engine's
// preferences file once.
void ResetPreferencesToStockKE5(System& sys);

// The fail type of the operator's default modifiers.
FailType GetDefaultFailType(const System& sys);
// The fail type that a comma-separated list of modifier words asks for: the last word that
// holds "fail" decides; no such word, or one of no known type, gives FailType::Immediate.
FailType FailTypeFromModifiers(std::string_view modifiers);

// The statistics file prefix of a game mode ("" for "ITG", "Casual-" for "Casual").
std::string StatsPrefixForMode(std::string_view mode);

}  // namespace qlv
