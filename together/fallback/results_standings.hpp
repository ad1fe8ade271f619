#pragma once
// "ScreenEvaluation Multiplayer" in the fallback's plain form, what a theme without a file of
// that name shows on the results of a song played together: the session's standings in a block
// at the bottom of the screen, the final results once every device has finished and until then
// the live scoreboard under a heading that says the results are still coming. Up to 16 entries
// in up to four columns of up to four, filled top to bottom, then left to right. It keeps
// nothing: every drawing reads the board again.

#include <cstddef>
#include <memory>

namespace qlv::scene {
class Frame;
}

namespace qlv::together {

struct TogetherContext;

inline constexpr std::size_t kMaxEntries = 16;
inline constexpr double kEntryHeight = 20;

// The block's shape for n entries on a screen `screen_w` wide whose bottom is at `bottom`.
struct ResultsBlock {
  int columns = 1, rows = 0;
  double column_width = 0;
  double first_top = 0;  // the first row's top
};
ResultsBlock ResultsBlockFor(std::size_t n, double screen_w, double bottom);

// Where entry i (0-based) stands: its column and row, its column's centre from the screen's
// centre and its middle's y.
struct EntryPlace {
  int column = 0, row = 0;
  double cx = 0, y = 0;
};
EntryPlace EntryPlaceFor(const ResultsBlock& block, std::size_t i);

std::unique_ptr<scene::Frame> PlainResultsStandings(const TogetherContext& cx);

}  // namespace qlv::together
