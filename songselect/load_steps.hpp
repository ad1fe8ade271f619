#pragma once
// Song selection's part of the load order.

namespace qlv {

class System;

// The wheel's graphics and hooks, the header, the favourites as song selection opens, the
// wheel lock the state table follows, and the pass-through screen song selection reloads by.
void RegisterSongselectLoadSteps(System& sys);

}  // namespace qlv
