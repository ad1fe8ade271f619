#pragma once
// Results pane 5: how early or late the player hit the notes of the stage just played, as a
// smoothed histogram of the offsets in whole milliseconds coloured by judgment window, the window
// names under it and four statistics over it (mean timing error, mean offset, three standard
// deviations, largest error).

#include <functional>
#include <map>
#include <span>
#include <vector>

#include "core/state_table.hpp"
#include "scene/mesh.hpp"

namespace qlv {
struct ResultsContext;
}

namespace qlv::Results {

// The counted offsets (neither misses nor auto-judged) by whole millisecond, floored (-0.4 ms
// falls in -1, +0.4 ms in 0), and their statistics in milliseconds; all 0 without offsets.
struct TimingCounts {
  std::map<int, int> per_ms;
  int counted = 0;
  double mean_error = 0;  // mean of |o|
  double mean_offset = 0;
  double std_dev = 0;  // the sample form (c - 1); 0 for one offset or none
  double max_error = 0;
};
TimingCounts CountOffsets(std::span<const SequentialOffset> offsets);

// The smoothed value of millisecond k: the weights 0.045, 0.090, 0.180, 0.370, 0.180, 0.090,
// 0.045 over k - 3 .. k + 3, each neighbour clamped to +-range_ms and rounded (halves upward).
double SmoothedCount(const std::map<int, int>& per_ms, int k, double range_ms);

// The histogram's strip, the pane's left edge at x 0 and its baseline at y 0: for each whole
// millisecond out to the furthest counted one, a vertex on the baseline and one at the bar's top
// (the tallest 135 up), both in the colour of k's window (`color_of`). Empty without counts.
std::vector<scene::Vertex> HistogramStrip(const std::map<int, int>& per_ms, double range_seconds,
                                          const std::function<Color(int ms)>& color_of);

void DefineTimingPane(const ResultsContext& cx);

}  // namespace qlv::Results
