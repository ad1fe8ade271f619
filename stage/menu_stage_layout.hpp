#pragma once
// Where everything of the menu stage stands, measured on its art as fractions from the art's
// top left (landscape and portrait): the lights, the diamond, the towers' screens and arrows,
// the pad's panels, the pool line, the beams' size and the dancers' spots. The art
// (scripts/make_stage_art.py) puts its trusses, towers, screens, arrows, riser, diamond, pad and
// crowd at these points.

#include <array>
#include <vector>

#include "platform/color.hpp"

namespace qlv::Stage {

struct ArtPoint {
  double x = 0, y = 0;
};

struct MenuStageLayout {
  struct Sweeper {
    double x, y;
    int side;
  };
  struct Arrow {
    double x, y;
    Color colour;
  };
  struct PadRow {
    double y;
    std::array<double, 4> x;
    double width;  // a panel's width as a fraction of W
  };
  struct Spot {
    double x, feet, height;  // height as a fraction of H
    bool mirrored;
    bool lead;  // the primary colour; the others the secondary
  };

  std::vector<std::vector<ArtPoint>> heads;  // rows of moving heads, the truss first
  std::array<Sweeper, 2> sweepers;
  std::array<double, 6> uplights;
  double uplight_y;
  ArtPoint laser_origin;
  ArtPoint diamond;
  double diamond_frame;  // the inner frame's height, as a fraction of H
  std::array<std::array<ArtPoint, 4>, 2> tower_screens;  // left, right; corners clockwise
  std::array<Arrow, 4> arrows;                           // left, down, up, right
  double arrow_size;                                     // a fraction of W
  std::vector<PadRow> pad;                               // back to front
  double pool_y;
  double beam_width, beam_length;  // in art pixels
  std::array<Spot, 3> spots;       // the lead, the mirrored one, the other
};

const MenuStageLayout& LandscapeMenuStage();
const MenuStageLayout& PortraitMenuStage();

}  // namespace qlv::Stage
