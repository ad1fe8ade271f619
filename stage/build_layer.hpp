#pragma once
// The song's build as the gameplay screen's entrance: the song's card (carried on from the
// screen before, or appearing) settles at the foot of the screen, the notes and HUD wait hidden,
// the dark lifts with the riser and a white flicker follows the snares; on the drop the HUD
// lands, the card bursts and the screen flashes. A screen reloading (a song restarted from the
// pause menu) has no build: it only comes in from the black it may have been left on.

#include <memory>

#include "scene/frame.hpp"

namespace qlv {
struct StageContext;
}

namespace qlv::Stage {

// The theme sound the build plays unless the master player's own song start sound plays.
inline constexpr const char* kBuildSound = "QLV game start";

std::unique_ptr<scene::Frame> BuildLayer(const StageContext& cx);

// The flicker's strength t seconds into the build: the largest of 0.13 x a snare's strength,
// dying away by e^(-(t - its time) / 0.05), over the snares already reached; 0 from the drop.
double FlickerAt(double t);

}  // namespace qlv::Stage
