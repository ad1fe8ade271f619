#pragma once
// The versus centre column: in two-player versus on a wide screen that is not ultrawide, a
// narrow strip down the middle with both players' tap judgment counts side by side, each
// player's score where asked for, and the song's banner.

#include <memory>

#include "platform/types.hpp"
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

 private:
  // What the column's parts share, read once.
  struct Facts;
  // The backdrop, from player 1's filter at its left edge to player 2's at its right.
  static void AddBackdrop(scene::Frame& root, const Facts& f);
  // A player's tap counts, when both players are human.
  static void AddCounts(scene::Frame& root, const Facts& f, PlayerNumber pn);
  // A player's score over the column, by EX or the percent, with the graph at the top or in
  // tournament mode.
  static void AddScore(scene::Frame& root, const Facts& f, PlayerNumber pn);
};

}  // namespace qlv
