#pragma once
// How the gameplay HUD's pieces name a player's chart: its difficulty as the language strings
// know it, upper-cased, its level and its difficulty's colour.

#include <string>
#include <string_view>

#include "platform/color.hpp"
#include "platform/songs.hpp"

namespace qlv {

class System;

// "Difficulty_Challenge" as the language strings key it: "Challenge".
std::string ShortDifficultyName(std::string_view difficulty);

struct ChartWords {
  std::string difficulty;  // the language string of section Difficulty, upper-cased
  std::string level;       // the meter
  Color color;             // the difficulty's colour
};
// The words of a chart; without one, empty words in Medium's colour. The colour is the
// `DifficultyColor` function's, Gold where nothing defines it.
ChartWords ChartWordsOf(const System& sys, const Steps* steps);

}  // namespace qlv
