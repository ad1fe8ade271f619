#pragma once
// The light cues as the light shows name them (the tracks' form is the platform's: the engine
// offers one of the song it has heard).

#include "platform/light_cues.hpp"

namespace qlv::Show {

using qlv::LightCues;
using qlv::LightCueTrack;
using qlv::ParseLightCues;

}  // namespace qlv::Show
