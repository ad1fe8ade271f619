#pragma once
// The glass panel behind each human player's notes: dark glass between two neon edges in the
// player's colour, a faint stripe of each arrow's colour down its lane that lights as the lane
// is stepped on, and a stop bar across the receptors that pulses with the beat and flashes as
// steps land.

#include <memory>
#include <string>
#include <vector>

#include "platform/color.hpp"
#include "platform/types.hpp"
#include "scene/frame.hpp"

namespace qlv {

class System;

// The glass's opacity for the player's background filter.
double LaneGlassOpacity(const std::string& background_filter);
// The lanes' colours: Magenta, Gold, Cyan and red in turn for 4 or 8 columns, else with Green.
std::vector<Color> LaneColors(int columns);
// The panel's top and bottom: from just past the receptors to the edge the notes come from,
// never above the plate row in normal scroll.
struct LaneSpan {
  double top = 0, bottom = 0;
};
LaneSpan LaneSpanOf(bool reverse, double receptor_line, double reach, double plate_height,
                    double screen_height);

// "LanePanel<P1|P2>"; nothing for the second player of a shared field.
class LanePanel {
 public:
  static std::unique_ptr<scene::Frame> Make(System& sys, PlayerNumber pn);

 private:
  struct Facts;
  // The stop bar's pieces, which the panel moves and lights as the play goes.
  struct StopBar {
    scene::Actor *stop = nullptr, *upper = nullptr, *lower = nullptr, *hit = nullptr;
  };
  // The dark glass behind the lanes, as dark as the player's background filter.
  static void AddGlass(scene::Frame& root, const Facts& f);
  // Each lane's tint and flash (the flashes returned, by lane) and the lines between lanes.
  static std::shared_ptr<std::vector<scene::Actor*>> AddLanes(scene::Frame& root, const Facts& f);
  // The rails and their glow down both sides, and the bar across the far end.
  static void AddEdges(scene::Frame& root, const Facts& f);
  // The stop bar, at the receptor line.
  static StopBar AddStopBar(scene::Frame& root, const Facts& f);
  // The stop bar's pulse and its move to a changed scroll; the flashes of the player's hits.
  static void Follow(scene::Frame& root, const Facts& f,
                     std::shared_ptr<std::vector<scene::Actor*>> flashes, const StopBar& bar);
};

}  // namespace qlv
