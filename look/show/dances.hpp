#pragma once
// The 2D dances the stages' dancers dance: looping sprite sheets listed in the theme's dance
// list ("_Quorlavine/dancers/Dances.json", read once per system), and the player's choice of
// one in the theme preference "StageDance" ("Mix": a dance for each kind of part).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlv {
class System;
}

namespace qlv::Dances {

// The dance list's file among the theme's graphics.
inline constexpr std::string_view kListFile = "_Quorlavine/dancers/Dances.json";

struct DanceSheet {
  std::string name;
  std::string sheet;  // in "_Quorlavine/dancers/"; the name ends in its grid, e.g. "8x4"
  int frames = 0;     // frames of the loop, from the first cell row by row
  double beats = 0;   // the loop's length in beats at 120 beats a minute
  std::string mood;   // "calm", "groove" or "loud"
  int width = 0;      // a frame's width in pixels; frames are 256 pixels tall
  double grow = 1;    // how much bigger the figure is drawn, to match the other sheets
  int drop = 0;       // pixel rows under the figure's feet
};

// Reads a dance list: a JSON array of records with the fields above. An entry without a name,
// a sheet or frames and beats above 0 is passed over, with a line in `problems`.
std::vector<DanceSheet> ParseDanceList(std::string_view text, std::vector<std::string>* problems);

// The list in its order, read at the first call.
const std::vector<DanceSheet>& List(const System& sys);
// The dance of that name; nothing for a name not in the list.
const DanceSheet* Get(const System& sys, std::string_view name);
// "Mix", then every dance's name in list order but "Idle_Loop" (the quiet parts' sway).
std::vector<std::string> Choices(const System& sys);
// The dance in "StageDance" when it names one of the list other than "Mix"; else nothing.
std::optional<std::string> Chosen(const System& sys);

}  // namespace qlv::Dances
