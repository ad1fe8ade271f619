#pragma once
// What the game rows compute that others read too.

#include <string>
#include <vector>

#include "platform/play_style.hpp"  // StepsTypeOf
#include "platform/songs.hpp"
#include "platform/types.hpp"

namespace qlv {

class System;

// The 296 music rates 0.05 to 3 by 0.01, each written "%g" ("1" for 1.00x).
std::vector<std::string> MusicRateTexts();
// A chart as the Stepchart row shows it: "single", a line break, its difficulty's name (an
// edit's own description) and its meter.
std::string ChartChoiceText(const System& sys, const Steps& steps);
// A course's trail as the Stepchart row shows it: its difficulty's name and its meter.
std::string TrailChoiceText(const System& sys, const Trail& trail);
// Whether the next-screen rows offer song selection: the song selection's timer showed more
// than a second, its wheel is not locked, no other device leads the stage and no play link
// waits to play.
bool SelectMusicOffered(System& sys);

}  // namespace qlv
