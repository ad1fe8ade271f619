#pragma once
// Results pane 3: the player's tap judgments column by column. Across the top one arrow of the
// player's noteskin for each column of the style, under each arrow that column's count of every
// judgment, with the early Decents and Way Offs and the misses on held notes set small at the
// upper left of the counts they belong to; a small box holds the percent. In double it spans both
// halves.

#include <array>
#include <string>
#include <vector>

#include "platform/value.hpp"

namespace qlv {
struct ResultsContext;
}

namespace qlv::Results {

// One column's counts.
struct ColumnCounts {
  std::array<int, 7> judgments{};  // W0, W1, W2, W3, W4, W5, Miss
  int held_misses = 0;             // MissBecauseHeld
  int early_w4 = 0, early_w5 = 0;  // early Decents and Way Offs a later hit rescored
};

// The counts of the chart's columns from a stage's per-column record: exactly `columns` of them,
// whatever the record holds; a column the record lacks (or a count that is not a number) is 0.
std::vector<ColumnCounts> ReadColumnCounts(const Value& record, int columns);

void DefineColumnPane(const ResultsContext& cx);

}  // namespace qlv::Results
