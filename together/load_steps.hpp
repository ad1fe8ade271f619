#pragma once
// Playing together's part of the load order.

namespace qlv {

class System;

// The session helpers and the flow's wrap; the Play Together screen: the plain one every theme
// gets, then this theme's lobby over it; the session graphics of gameplay and the results.
void RegisterTogetherLoadSteps(System& sys);

// The fallback's plain session graphics in place of this theme's, as a theme without its own
// files of those names shows them (for the program's scenarios).
void UsePlainSessionGraphics(System& sys);

}  // namespace qlv
