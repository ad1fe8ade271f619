/*
 * Builds the hidden gold frame and queues its blink as one chain of tweens.
 */
#include "gameplay/tutorial_pointer.hpp"

#include <algorithm>

#include "look/glass.hpp"

namespace qlv {

scene::Frame TutorialPointer(const System& sys, double w, double h) {
  scene::Frame pointer = Look::Panel(
      sys, {.w = w, .h = h, .color = Look::Colors.Gold, .glow = true, .fill = 0.0, .Name = ""});
  pointer.name("TutorialPointer").diffusealpha(0);
  return pointer;
}

void PointOut(scene::Actor& pointer, double length) {
  pointer.stoptweening()
      .linear(0.1)
      .diffusealpha(1)
      .sleep(0.5)
      .linear(0.1)
      .diffusealpha(0.2)
      .linear(0.1)
      .diffusealpha(1)
      .sleep(std::max(0.0, length - 1.2))
      .linear(0.3)
      .diffusealpha(0);
}

}  // namespace qlv
