#pragma once
// The routine style on the gameplay screen: two players share one note field. A routine chart
// holds both players' notes; each player steps on a pad of their own, so a note belongs to the
// player whose pad its column lies on (player 1 the left half of the columns, player 2 the
// right). The engine keeps the routine's own statistics for the two players together.

#include <array>

#include "platform/color.hpp"
#include "platform/stages.hpp"
#include "platform/types.hpp"

namespace qlv::host {

// The player a routine chart's column (from 0) belongs to, of `columns` in all.
PlayerNumber RoutineOwner(int column, int columns);

// The colour of a player's notes on the shared field: blue for player 1, red for player 2.
Color RoutineNoteColor(PlayerNumber pn);

// One player's part of the routine: the stage statistics and the dance points earned and
// possible; null statistics for a side that does not play.
struct RoutinePart {
  const PlayerStageStats* stats = nullptr;
  double points = 0, possible = 0;
};

// The routine's statistics from its two players' parts: every count summed, the share of both
// players' dance points (0 when nothing was possible), failed when every playing player failed,
// the longer of the two combos. The Score and the grade stay as they were.
void TallyRoutine(const std::array<RoutinePart, 2>& parts, PlayerStageStats& routine);

}  // namespace qlv::host
