#pragma once
// The play links' part of the load order.

namespace qlv {

class System;

// The card's words, the route into a link's song and back, the card screen, the embedded
// game's hooks and the managed options.
void RegisterPlayLinksLoadSteps(System& sys);

}  // namespace qlv
