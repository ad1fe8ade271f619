#pragma once
// The stage's bow as the gameplay screen's leaving transition: as it starts the bow begins
// (failed when every player failed), the notes and HUD go under a flash, CLEARED or FAILED
// glows up and fades, and the screen goes dark for the results. The transition lasts the bow.

#include <memory>

#include "scene/frame.hpp"

namespace qlv {
struct StageContext;
}

namespace qlv::Stage {

std::unique_ptr<scene::Frame> BowLayer(const StageContext& cx);

}  // namespace qlv::Stage
