#pragma once
// The menu stage: the live 2D stage behind the menus. A painted arena (its neon and screens
// glowing, its spotlights off) with everything that lights up drawn live over it from the light
// show's state: the neon's swell, the haze, the diamond's glow, rings and inner frame, the
// towers' screens and arrows, the pad's panels, three dancers, and the lights of
// menu_stage_lights.hpp, then a white flash, the vignette and an optional dim.
//
// The art is drawn centred on the screen at the look's StageZoom (the placement StagePoint
// assumes), drifting by at most 1% of the screen's width and 0.7% of its height. One per-frame
// function on the root moves the show on once and runs every piece's function in the order the
// pieces were built, which is their draw order.

#include <memory>
#include <optional>
#include <string>

namespace qlv {
struct StageContext;
}
namespace qlv::scene {
class Frame;
}

namespace qlv::Stage {

struct MenuStageParams {
  // 0..1: a black layer at that alpha over the whole stage; 0 builds none.
  double dim = 0;
  // Fewer and softer lights: no laser fans and no crowd lights, half the heads, dimmer lights
  // and haze.
  bool quiet = false;
  // The theme sound to play along with; empty text: none; nothing: the top screen's own music.
  std::optional<std::string> music{};
};

// The stage's frame for a screen's background, centred on the screen. `alive` turns false when
// the system is gone: the stage then stands still (the host's screens may outlive the system).
std::unique_ptr<scene::Frame> MakeMenuStage(const StageContext& cx, const MenuStageParams& params,
                                            std::weak_ptr<const void> alive);

// The music the stage plays along with at its start: the parameter's sound, else the top
// screen's "<name> music" (optional); nothing for none.
std::optional<std::string> MenuStageMusic(const StageContext& cx, const MenuStageParams& params);

}  // namespace qlv::Stage
