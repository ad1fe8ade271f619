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

#include "core/overridable.hpp"

namespace qlv {
class System;
}
namespace qlv::scene {
class Frame;
}

namespace qlv::fn::Look {
// Builds the one stage for the screen's size: a frame holding a black "Cover" that the
// screens darken. `alive` turns null when the system is gone, after which the stage must stand
// still. The stock stage is the stage picture with a light behind its middle; the stage show
// defines the live menu stage over it.
inline constexpr Overridable<std::unique_ptr<scene::Frame>(std::weak_ptr<const void> alive)>
    SharedStage{"QLV.Look.SharedStage"};
}  // namespace qlv::fn::Look

namespace qlv::Look {

// How long the cover eases to a new screen's darkness.
inline constexpr double StageDimSeconds = 0.4;

// A frame holding the one stage: "Stage" (the stage picture covering the screen), "Light" (the
// glow behind its middle, in the phrase's colour, brightening with each kick; moved on every
// frame by the light show's update) and "Cover" (black, at the top screen's StageDim).
std::unique_ptr<scene::Frame> SharedBackground(System& sys);

// Hangs the shared stage on ScreenInit as its background.
void InstallSharedBackground(System& sys);
// Defines the stock stage.
void DefineSharedStage(System& sys);

}  // namespace qlv::Look
