#pragma once
// Playing together's part of the load order.

namespace qlv {

class System;

// The Play Together screen: the plain one every theme gets, then this theme's lobby over it.
void RegisterTogetherLoadSteps(System& sys);

}  // namespace qlv
