#pragma once
// The versus centre column: in two-player versus on a wide screen that is not ultrawide, a
// narrow strip down the middle with both players' tap judgment counts side by side, each
// player's score where asked for, and the song's banner.

#include <memory>

#include "scene/frame.hpp"

namespace qlv {

class System;

// What decides whether the column is built.
struct VersusFacts {
  std::string style = "versus";
  bool wide = true, ultrawide = false, multiplayer = false;
  bool any_counts = true;  // a human player shows counts
};
bool VersusColumnBuilt(const VersusFacts& f);
// The counts' horizontal zoom for a count width: 0.8, narrowed above four digits.
double VersusCountsZoomX(int count_width);

class VersusColumn {
 public:
  // "VersusStepStatistics" centred on the screen, or nothing; records the band it takes in
  // `VersusStats` of the HUD.
  static std::unique_ptr<scene::Frame> Make(System& sys);
};

}  // namespace qlv
