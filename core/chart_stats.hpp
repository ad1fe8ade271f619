#pragma once
// Each player's chart statistics, copied from the engine's cached analysis into the player's
// `Streams` record, and the stream breakdown that players read. A stream measure has at least
// the threshold's notes; runs of them are streams, the gaps between them breaks.

#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/state_table.hpp"
#include "platform/songs.hpp"
#include "platform/types.hpp"

namespace qlv {

class System;
namespace scene {
class Text;
}

// The note count that makes a stream measure in the breakdown text and the totals.
inline constexpr int kBreakdownStreamThreshold = 16;

// Replaces the player's notes and notes per second per measure, peak and technique counts with
// the engine's analysis of the chart. A chart the engine has no analysis for leaves those
// fields zeroed and is logged. `ColumnCues` and `Measures` stay as they were.
void ParseChartInfo(System& sys, const Steps& steps, PlayerNumber pn);
// Asks the engine for the chart's column cues (costly: it unpacks the notes) with the minimum
// time `ColumnCueMinTime` and stores them in the player's `ColumnCues`.
void ParseColumnCues(System& sys, const Steps& steps, PlayerNumber pn);

// The stream and break segments of a list of notes per measure, in measure order. A stream
// spans at least one measure; a break is recorded only when it spans two or more.
std::vector<SegmentRecord> GetStreamSequences(std::span<const int> notesPerMeasure,
                                              int notesThreshold);

// The breakdown text of a list of notes per measure at level 0 (most detailed) to 3 (only the
// total); a level outside that range reads as the nearest one.
std::string GenerateBreakdownText(std::span<const int> notes_per_measure, int minimization_level);
// The player's breakdown text, from the player's `NotesPerMeasure`.
std::string GenerateBreakdownText(const System& sys, PlayerNumber pn, int minimization_level);

// The breakdown level that fits `fits` wide: the first of 0, 1, 2 whose text's width (asked in
// that order, and no further than needed) is at most `fits`, else 3, the shortest.
int BreakdownLevelThatFits(const std::function<double(int level)>& width_at, double fits);
// Sets the text to the player's breakdown at the level whose text fits `fits` (in the text's own
// unzoomed units, as its width is measured).
void SetFittingBreakdown(scene::Text& text, const System& sys, PlayerNumber pn, double fits);

// Stream measures (at least 16 notes) and break measures (all the others).
std::pair<int, int> TotalStreamAndBreakMeasures(std::span<const int> notes_per_measure);
std::pair<int, int> GetTotalStreamAndBreakMeasures(const System& sys, PlayerNumber pn);

}  // namespace qlv
