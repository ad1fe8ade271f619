#pragma once
// The Tutorial points a piece of the gameplay screen out with a gold glowing frame, no fill,
// that blinks round it for as long as the Tutorial asks.

#include "scene/frame.hpp"

namespace qlv {

class System;

// The frame, w x h, centred on its origin and invisible until pointed.
scene::Frame TutorialPointer(const System& sys, double w, double h);

// Blinks the pointer for `length` seconds from its present opacity: up to 1 over 0.1 s, held
// 0.5 s, down to 0.2 over 0.1 s, back to 1 over 0.1 s, held max(0, length - 1.2) s, then gone
// over 0.3 s. A blink still running is stopped where it is.
void PointOut(scene::Actor& pointer, double length);

}  // namespace qlv
