#pragma once
// Casual selection's input: a press moves the wheel with the focus (groups or songs) or, once
// a song is chosen, the pressing player's option rows; Back leaves, and a side that has not
// joined joins on the rows with Start where the style allows it.

#include "platform/input.hpp"
#include "songselect/casual_model.hpp"

namespace qlv::casual {

void HandleInput(Run& run, const InputEvent& event);

}  // namespace qlv::casual
