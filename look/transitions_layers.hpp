#pragma once
// The shared transition layers, each a display object that a screen loads as its in, out or
// cancel layer (or as an underlay or background). A layer's own longest tween is how long the
// screen waits for it; the whole-screen motions are applied to the screen itself and hold
// nothing up.
//
// Every screen's defaults are registered under the screen name "Screen" (the end of every
// screen's fallback chain): "Screen in", "Screen out" and "Screen cancel". The others are
// registered under their own names, for the screen configuration to name ("InLayer=_in parts"):
//
//   "_in parts"         in: no whole-screen fade (a part carries on from the last screen); a
//                       black hand-over fades away over InSeconds
//   "_dialog in"        in: the dialog pops up; no wait
//   "_dialog out"       out: the dialog goes; DialogOutSeconds
//   "_playlink out"     out: while a play link holds its card on the way to the song, only
//                       recorded (no motion, no wait); else as "_dialog out"
//   "_fade out fast"    out: ends on black: to black over 0.2 s
//   "_fade out normal"  out: ends on black: 0.1 s, then to black over 0.4 s
//   "_fade in fast"     in: from opaque white over 0.2 s
//   "_fade in normal"   in: the same over 0.4 s
//   "_black"            background: black
//   "_dark bg"          background: the menus' background (the shared stage) under black at
//                       0.65
//   "_prompt in instant", "_prompt in normal"
//                       in: the prompt's sound; the second also waits 0.3 s
//   "_prompt underlay"  underlay: the night colour to 0.9 as the screen starts, gone as it ends
//   "_wait"             in: waits 0.4 s
//   "_pass black"       in: a black hand-over stays black and is handed on to the next screen
//                       (the profile save after the results); else as "Screen in"
//   "_shared background" background: the menus' shared stage

#include <memory>
#include <string>

namespace qlv {
class System;
}
namespace qlv::scene {
class Frame;
}

namespace qlv::Transitions {

// The layer of that name; null for a name that is none of the above.
std::unique_ptr<scene::Frame> Layer(System& sys, const std::string& name);

// A layer that holds its screen for `seconds` as it comes on, and shows nothing.
std::unique_ptr<scene::Frame> Hold(const std::string& name, double seconds);
// An out layer that records its screen's leaving, going on, and holds it for `seconds` as it
// comes on, showing nothing: for a screen whose own layers play its leaving.
std::unique_ptr<scene::Frame> HoldLeaving(System& sys, const std::string& name, double seconds);

// Registers every layer above on the screen manager.
void InstallTransitionLayers(System& sys);

}  // namespace qlv::Transitions
