#pragma once
// The results' footer line: one line a human player at the bottom of the screen saying where
// their score went, between the player's name in the footer corner and the date line in the
// middle; hidden where it would be squeezed past reading.

#include <memory>
#include <string>

#include "platform/types.hpp"

namespace qlv {
struct ResultsContext;
namespace scene {
class Frame;
}
}  // namespace qlv

namespace qlv::Results {

inline constexpr double kFooterClockHalfWidth = 80, kFooterZoom = 0.6, kFooterReadable = 0.7;

struct FooterPlace {
  bool shown = false;
  double start = 0;  // from the player's own screen edge
  double room = 0;   // up to the date line
};
// Where the line goes for a corner name of that drawn width (unzoomed) on a screen of that
// width, with the name starting `name_x` in at `name_zoom`; shown only with more than 40 units of
// room and at least seven tenths of its own width at 0.6 (`line_width` unzoomed).
FooterPlace PlaceFooterLine(double screen_width, double name_x, double name_zoom, double name_width,
                            double line_width);

std::unique_ptr<scene::Frame> FooterLine(const ResultsContext& cx, PlayerNumber pn);

void DefineFooterLine(const ResultsContext& cx);

}  // namespace qlv::Results
