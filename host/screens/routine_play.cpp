/*
 * Splits a routine chart's columns between two players, gives each a note colour, and merges both
 * players' stage statistics into one shared result.
 */
#include "host/screens/routine_play.hpp"

#include <algorithm>

namespace qlv::host {

PlayerNumber RoutineOwner(int column, int columns) {
  // An odd middle column goes to P1: 10 columns split 0-4 and 5-9, while 5 columns split 0-2 and
  // 3-4.
  return column < (columns + 1) / 2 ? PlayerNumber::P1 : PlayerNumber::P2;
}

Color RoutineNoteColor(PlayerNumber pn) {
  return pn == PlayerNumber::P1 ? Color{0, 0.682, 0.937, 1} : Color{0.929, 0.11, 0.141, 1};
}

void TallyRoutine(const std::array<RoutinePart, 2>& parts, PlayerStageStats& routine) {
  // The totals are cleared first because the loop adds to them; a repeated tally would otherwise
  // count earlier results again.
  routine.tap_note_scores = {};
  routine.radar_actual_holds = routine.radar_actual_rolls = routine.radar_actual_mines = 0;
  routine.radar_possible_holds = routine.radar_possible_rolls = routine.radar_possible_mines = 0;
  routine.radar_actual_hands = routine.radar_possible_hands = 0;
  routine.max_combo = 0;
  routine.disqualified = false;
  // The routine fails only if every part with statistics failed; anyone keeps an empty tally from
  // counting as failed.
  bool anyone = false, all_failed = true;
  double points = 0, possible = 0;
  for (const RoutinePart& part : parts) {
    if (!part.stats) continue;
    const PlayerStageStats& s = *part.stats;
    anyone = true;
    all_failed = all_failed && s.failed;
    for (std::size_t i = 0; i < kTapResultCount; ++i)
      routine.tap_note_scores.counts[i] += s.tap_note_scores.counts[i];
    routine.radar_actual_holds += s.radar_actual_holds;
    routine.radar_actual_rolls += s.radar_actual_rolls;
    routine.radar_actual_mines += s.radar_actual_mines;
    routine.radar_possible_holds += s.radar_possible_holds;
    routine.radar_possible_rolls += s.radar_possible_rolls;
    routine.radar_possible_mines += s.radar_possible_mines;
    routine.radar_actual_hands += s.radar_actual_hands;
    routine.radar_possible_hands += s.radar_possible_hands;
    // The longer of the two combos is kept, not their sum.
    routine.max_combo = std::max(routine.max_combo, s.max_combo);
    routine.disqualified = routine.disqualified || s.disqualified;
    points += part.points;
    possible += part.possible;
  }
  routine.failed = anyone && all_failed;
  // Points are summed before dividing, so the larger part weighs more: 800 of 1000 and 300 of 500
  // give 1100 / 1500, about 0.733. Negative totals become 0, as does a tally with nothing
  // possible.
  routine.percent_dp = possible > 0 ? std::clamp(points / possible, 0.0, 1.0) : 0.0;
}

}  // namespace qlv::host
