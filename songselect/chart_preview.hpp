#pragma once
// Each player's chart preview column beside song selection's wheel: the engine's note-field
// preview in a neon panel of the player's colour, loading the chart the wheel rests on once it
// has rested for a moment, so that scrolling past songs loads nothing.

#include <memory>

#include "platform/types.hpp"
#include "scene/frame.hpp"

namespace qlv {

class System;

// How long the wheel must rest before a chart is loaded.
inline constexpr double SETTLE_SECONDS = 0.35;

// The column "ChartPreview<P1|P2>"; an empty frame without the engine's preview.
std::unique_ptr<scene::Frame> ChartPreviewColumn(System& sys, PlayerNumber pn);

// ---- The rules, on plain inputs
// The field's zoom in a column `width` wide for a style of that many columns a player.
double PreviewZoom(double width, int columns);
// The column's centre x: at the right edge for a lone player and for player 2, at the left
// edge for player 1 beside a player 2.
double PreviewX(double screen_width, double width, PlayerNumber pn, bool two_players);

}  // namespace qlv
