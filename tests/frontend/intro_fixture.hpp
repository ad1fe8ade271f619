#pragma once
// A system on the host with the look and the front end loaded, whose texts measure in fixed
// advances, and the language strings the intro and the title screens show.

#include <gtest/gtest.h>

#include "core/system.hpp"
#include "frontend/load_steps.hpp"
#include "host/host.hpp"
#include "look/load_steps.hpp"
#include "scene/actor.hpp"
#include "scene/frame.hpp"
#include "scene/text.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {

struct FrontendFixture : tests::ScreenTest {
  FrontendFixture()
      : ScreenTest({.load_steps =
                        [](System& sys) {
                          RegisterLookLoadSteps(sys);
                          RegisterFrontendLoadSteps(sys);
                        },
                    .fixed_fonts = true}) {}
};

// An actor's opacity as drawn now.
inline double Alpha(const scene::Actor& a) {
  return a.state().corner(scene::Corner::TopLeft).a;
}

// The words of a glowing text (a frame holding its "Text").
inline const std::string& TextOf(const scene::Actor& glow_text) {
  return static_cast<const scene::Text*>(static_cast<const scene::Frame&>(glow_text).child("Text"))
      ->text();
}

}  // namespace qlv
