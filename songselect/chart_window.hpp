#pragma once
// Windows over a song's charts. The difficulty grid's window gives its five rows a chart each
// (or none): the five difficulties in their rows, slid down the song's edits when a player is on
// one. The tab strip's window keeps the player's chart in view among more charts than tabs.

#include <cstddef>
#include <span>
#include <vector>

#include "platform/songs.hpp"

namespace qlv {

class System;

// Positions from the first (index 0); a null entry is an empty position.
using ChartWindow = std::vector<const Steps*>;

// The grid's window over `charts` (the song's charts of the style, in the engine's order), for
// the joined players' current charts (one entry a joined player, null for one without a chart).
// It holds at least five positions; with two players on charts it cannot place, every slot.
ChartWindow StepsToDisplay(std::span<const Steps* const> charts,
                           std::span<const Steps* const> players);
// The same for the current song and the joined players; five empty positions without a song.
ChartWindow StepsToDisplay(const System& sys);

// The tab strip's window of `tabs` positions over `charts` for the player's chart `current`.
ChartWindow TabbedStepsToDisplay(std::size_t tabs, std::span<const Steps* const> charts,
                                 const Steps* current);

// The current song's charts playable in the current style, in the engine's order; none
// without a song.
std::vector<const Steps*> PlayableCharts(const System& sys);
// The position of the chart in the window; nothing when it stands in none.
std::optional<std::size_t> PositionOf(const ChartWindow& window, const Steps* chart);

}  // namespace qlv
