#pragma once
// Watching the top screen's menu timer from a screen's own layer: a screen whose layer takes its
// players' input itself leaves, or decides for them, when the timer's seconds left reach 0.

#include <functional>

namespace qlv {
class System;
namespace scene {
class Actor;
}

// Whether the engine preference "MenuTimer" is on and the top screen has a menu timer.
bool MenuTimerRuns(const System& sys);

// Reads the top screen's menu timer at once and then every `period` seconds (a command loop on
// `actor`, so it ends with the actor); the first time its seconds left are 0 or less it calls
// `ran_out` and stops. Nothing happens when MenuTimerRuns is false at the call.
void WatchMenuTimer(System& sys, scene::Actor& actor, double period, std::function<void()> ran_out);

}  // namespace qlv
