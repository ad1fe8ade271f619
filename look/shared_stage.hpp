#pragma once
// The menus' shared stage (the layer "_shared background"): the stage picture, a light behind
// its middle that plays with the light show, and a black cover as dark as the top screen asks.
// The first screen, ScreenInit, has it as its background.
//
// There is one stage per system. Each screen that stands on it gets a frame of its own named
// "_shared background", and the one stage moves into it from the screen before: it never
// starts over. When it moves, its cover eases over 0.4 s, decelerating, to the darkness the new
// top screen asks (Transitions::StageDim); the first time it is made the cover is set at once.
// A frame that goes away with the stage still in it hands the stage back, so a screen without
// the stage in between (a song) does not start it over either.

#include <memory>

namespace qlv {
class System;
}
namespace qlv::scene {
class Frame;
}

namespace qlv::Look {

// How long the cover eases to a new screen's darkness.
inline constexpr double StageDimSeconds = 0.4;

// A frame holding the one stage: "Stage" (the stage picture covering the screen), "Light" (the
// glow behind its middle, in the phrase's colour, brightening with each kick; moved on every
// frame by the light show's update) and "Cover" (black, at the top screen's StageDim).
std::unique_ptr<scene::Frame> SharedBackground(System& sys);

// Hangs the shared stage on ScreenInit as its background.
void InstallSharedBackground(System& sys);

}  // namespace qlv::Look
