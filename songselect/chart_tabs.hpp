#pragma once
// The tab strip along the top of a player's chart pane in the auto style, where one wheel
// offers charts of several styles: a tab per chart of a window over the song's charts, the
// player's chart wide in its difficulty's colour with its style's name, the others narrow and
// darker with their meter and their style's first letter.

#include <cstddef>
#include <memory>
#include <string>

#include "platform/songs.hpp"
#include "platform/types.hpp"
#include "scene/frame.hpp"

namespace qlv {

class System;

struct TabLayout {
  std::size_t tabs = 9;
  double tab_width = 30;
  double extra = 0;  // the player's tab's extra width
};
// Ten tabs on a wide screen, their width from 26.66 at 640 units to 37.55 at 854; nine of 30
// otherwise. The player's tab takes what the pane's width leaves.
TabLayout TabLayoutFor(bool wide, double screen_width, double pane_width);
// Where tab i's left edge stands from the pane's left edge, and how wide it is drawn, with the
// player's chart on tab `current` (none: no tab grows).
struct TabPlace {
  double left = 0, width = 0;
};
TabPlace PlaceTab(const TabLayout& layout, std::size_t i, std::optional<std::size_t> current);
// The key of a chart's style name among the language strings of "StepsType": the game, "-" and
// the steps type without its first two parts, in lower case ("dance-single").
std::string StyleKey(const std::string& game, const std::string& steps_type);

// The strip "TabbedStepchartList" for a pane of that width; it redraws on "Set".
std::unique_ptr<scene::Frame> TabbedChartList(System& sys, PlayerNumber pn, double pane_width);

}  // namespace qlv
