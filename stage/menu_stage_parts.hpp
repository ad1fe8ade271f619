#pragma once
// What the menu stage's pieces share while they are built: the system, the layout for the
// screen's shape, the art's size, the stage frame they go into and the per-frame list they
// register with. Internal to the menu stage (menu_stage.cpp, menu_stage_lights.cpp).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "look/show/show.hpp"
#include "stage/menu_stage_layout.hpp"

namespace qlv {
struct StageContext;
}
namespace qlv::scene {
class Frame;
}

namespace qlv::Stage {

using EveryFrameFn = std::function<void(const Show::State&)>;

struct MenuStageBuild {
  const StageContext& cx;
  const MenuStageLayout& layout;
  double W, H;  // the art's size
  bool quiet;
  scene::Frame& stage;  // the zoomed, drifting frame in art pixels about the art's centre
  std::vector<EveryFrameFn>& every_frame;

  // A point of the art given as fractions, in the stage frame's units.
  double X(double fx) const { return (fx - 0.5) * W; }
  double Y(double fy) const { return (fy - 0.5) * H; }
  void EveryFrame(EveryFrameFn fn) const { every_frame.push_back(std::move(fn)); }
  std::string Tex(std::string_view name) const;
};

// A point of the crowd painted into the art, as fractions of it.
struct CrowdPoint {
  enum Kind { Up, Head, Low };  // a raised hand's fingertips, the outline, a lower hand
  double x = 0, y = 0;
  Kind kind = Low;
};
// The crowd's points among the theme's graphics, measured on the art of each shape.
inline constexpr std::string_view kStageHandsFile = "_Quorlavine/stage hands.json";
// The points of one shape in the table's order; an entry that is no point is passed over.
std::vector<CrowdPoint> ParseStageHands(std::string_view text, bool portrait);
std::vector<CrowdPoint> StageHands(const StageContext& cx, bool portrait);

inline double Clamp01(double v) {
  return v < 0 ? 0 : v > 1 ? 1 : v;
}

// The stage's lights (menu_stage_lights.cpp), each built at its place in the draw order.
void AddBackFan(const MenuStageBuild& b);
void AddHeadsAndSweepers(const MenuStageBuild& b, int& lights_built);
void AddTowerFans(const MenuStageBuild& b);
void AddUplights(const MenuStageBuild& b, int& lights_built);
void AddCrowdLights(const MenuStageBuild& b);
void AddStrobes(const MenuStageBuild& b);

}  // namespace qlv::Stage
