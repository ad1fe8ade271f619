#pragma once
// The screen flow's steps and the stage accounting of a set.

#include <string>

namespace qlv {

class System;

// The fallback layer's stock steps that the flow calls: `TitleMenu` and `GameplayScreen`.
void InstallStockBranch(System& sys);
// Adds or replaces the theme's steps of `Branch`.
void InstallScreenFlow(System& sys);

// The song-selection screen for the current modes.
std::string SelectMusicOrCourse(System& sys);
// Whether the credits in the machine pay for a continue.
bool EnoughCreditsToContinue(System& sys);
// What the current song costs in stages at the current music rate.
int SongStageCost(System& sys);

}  // namespace qlv
