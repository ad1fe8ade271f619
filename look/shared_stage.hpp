#pragma once
// The menus' shared stage (the layer "_shared background"): the stage picture, a light behind
// its middle that plays with the light show, and a black cover as dark as the top screen asks.
// The first screen, ScreenInit, has it as its background.

#include <memory>
#include <string>

namespace qlv {
class System;
}
namespace qlv::scene {
class Frame;
}

namespace qlv::Look {

// How dark a screen wants the shared stage: the opacity of the black over it, the screen
// configuration's "StageDim" for the screen, or 0.45 when it has none that is a number.
double StageDim(const System& sys, const std::string& screen);

// The tree: "Stage" (the stage picture covering the screen), "Light" (the glow behind its
// middle, in the phrase's colour, brightening with each kick; moved on every frame by the light
// show's update) and "Cover" (black, at the top screen's StageDim).
std::unique_ptr<scene::Frame> SharedBackground(System& sys);

// Hangs the shared stage on ScreenInit as its background.
void InstallSharedBackground(System& sys);

}  // namespace qlv::Look
