#pragma once
// The easter-egg visual style's layer, "Zavur overlay". Laid over a screen it runs a fixed
// timeline at 179 beats a minute from the music's clock (zavur_timeline.hpp): the menu's
// pieces bounce on every beat, jump to random places, sway and spin (zavur_elements.hpp); a
// giant picture fades in over them, grows, shakes and blows up; then for a hundred beats a
// copy of the screen's underlay, drawn into a texture, flashes on every beat while the pieces
// jump and slide in patterns and splashes rise from the bottom of the screen every eight beats.
//
// It draws through a render target; the first screen's checks refuse the style where the
// renderer has none, so the layer does not ask.

#include <memory>

namespace qlv {
class System;
namespace scene {
class Frame;
}
}  // namespace qlv

namespace qlv::Zavur {

// The layer's name, and the folder of its pictures ("zavur.png", "splash 4x3.png") among the
// theme's graphics.
inline constexpr const char* kLayerName = "Zavur overlay";

// The layer's tree for the screen it is about to lie over.
std::unique_ptr<scene::Frame> Overlay(System& sys);

// Makes the layer known by its name, so that the screen configuration can lay it over a screen
// ("OverlayLayer=Zavur overlay"). A load step of the front end's, run once.
void InstallZavurOverlay(System& sys);

}  // namespace qlv::Zavur
