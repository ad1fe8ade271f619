#pragma once
// Where the optional gameplay aids sit around each player's judgment graphic: the error bar
// next to it, the measure counter outside that, the subtractive score outermost, each above or
// below the judgment as the player's options say, so that none overlaps another.

#include <optional>

#include "core/state_table.hpp"
#include "platform/types.hpp"

namespace qlv {

class System;

struct ErrorBarPlacement {
  double y = 0;          // the bar's centre line, screen y
  double maxHeight = 0;  // the greatest height the bar may take there
  friend bool operator==(const ErrorBarPlacement&, const ErrorBarPlacement&) = default;
};

struct HudPlacement {
  double y = 0;  // the aid's centre line, screen y
  friend bool operator==(const HudPlacement&, const HudPlacement&) = default;
};

// An entry is missing when its aid is off; the combo's is always there. Heights are screen y
// values, growing downwards.
struct GameplayLayout {
  std::optional<ErrorBarPlacement> ErrorBar;
  std::optional<HudPlacement> MeasureCounter;
  std::optional<HudPlacement> SubtractiveScoring;
  // 30 below the centre (above it in reverse), pushed clear of the aids.
  std::optional<HudPlacement> Combo = std::nullopt;
  bool empty() const { return !ErrorBar && !MeasureCounter && !SubtractiveScoring; }
  friend bool operator==(const GameplayLayout&, const GameplayLayout&) = default;
};

// The layout for a player's options around a screen's vertical centre. `reverse` moves the
// judgment below the centre; "up" always means above the judgment on the screen.
GameplayLayout LayoutForOptions(const ActiveModifiers& options, bool reverse, double centre_y);

// The player's layout: only the combo in the "Casual" game mode.
GameplayLayout GetGameplayLayout(const System& sys, PlayerNumber pn, bool reverse);

}  // namespace qlv
