#pragma once
// The screen flow's steps and the stage accounting of a set.

#include <optional>
#include <string>

#include "platform/types.hpp"

namespace qlv {

class System;

// The fallback layer's stock steps that the flow calls: `TitleMenu` and `GameplayScreen`.
void InstallStockBranch(System& sys);
// Adds or replaces the theme's steps of `Branch`.
void InstallScreenFlow(System& sys);

// The song-selection screen for the current modes.
std::string SelectMusicOrCourse(System& sys);
// Whether every player in the game failed the stage just played (no player: false).
bool EveryPlayerFailed(const System& sys);
// Whether the credits in the machine pay for a continue.
bool EnoughCreditsToContinue(System& sys);
// What the current song costs in stages at the current music rate.
int SongStageCost(System& sys);

// The pure cores of the two computations above.
//
// Whether `credits` pay for a continue under the premium, for the current style's type
// (nothing while no style is set). A premium this system does not know pays for none.
bool CreditsPayForContinue(int credits, Premium premium, std::optional<StyleType> style_type);
// Stages a song of `seconds` costs against the long and marathon limits (a length equal to a
// limit is not above it).
int StageCostForLength(double seconds, double long_seconds, double marathon_seconds);

}  // namespace qlv
