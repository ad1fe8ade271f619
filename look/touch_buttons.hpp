#pragma once
// The engine's touch corner buttons drawn in the product's look, on every screen, from the
// system layer: Back as a chevron, the menu-buttons switch as a cross of a direction pad, the
// light's switch as a lightning bolt, each on dark glass with a neon rim; and the question the
// engine asks before it turns the light on, as a small card under the switch. The engine still
// takes the buttons' touches and reports where they are, once a frame.

#include <memory>

#include "core/overridable.hpp"

namespace qlv {
class System;
namespace scene {
class Frame;
}
}  // namespace qlv

namespace qlv::fn {
// The gameplay screen shows its own Back among the players' plates (the corner Back is then
// left out); false while nothing defines it.
inline constexpr Overridable<bool()> HudBackShown{"QLV.HudBackShown"};
}  // namespace qlv::fn

namespace qlv::Look {

// The module "_modules/QLV Touch Buttons": a frame that draws the reported buttons every frame.
// Without the touch service or its button report it is empty, and the engine draws its own.
std::unique_ptr<scene::Frame> TouchButtons(System& sys);

}  // namespace qlv::Look
