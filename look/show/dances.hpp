#pragma once
// The 2D dances the stages' dancers dance: looping sprite sheets, and the player's choice of
// one in the theme preference "StageDance" ("Mix": a dance for each kind of part).

#include <optional>
#include <string>
#include <string_view>

namespace qlv {
class System;
}

namespace qlv::Dances {

struct DanceSheet {
  std::string_view name;
  std::string_view sheet;  // in "_Quorlavine/dancers/"; the name ends in its grid, e.g. "8x4"
  int frames = 0;          // frames of the loop, from the first cell row by row
  double beats = 0;        // the loop's length in beats at 120 beats a minute
  std::string_view mood;   // "calm", "groove" or "loud"
  int width = 0;           // a frame's width in pixels; frames are 256 pixels tall
  double grow = 1;         // how much bigger the figure is drawn, to match the other sheets
  int drop = 0;            // pixel rows under the figure's feet
};

// The dance of that name; nothing for a name not in the list.
const DanceSheet* Get(std::string_view name);

// The dance in "StageDance" when it names one of the list other than "Mix"; else nothing.
std::optional<std::string> Chosen(const System& sys);

}  // namespace qlv::Dances
