#pragma once
// A system on the host with the look and the front end loaded, whose texts measure in fixed
// advances, and the language strings the intro and the title screens show.

#include <gtest/gtest.h>

#include "core/system.hpp"
#include "frontend/load_steps.hpp"
#include "host/host.hpp"
#include "look/load_steps.hpp"
#include "scene/actor.hpp"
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

}  // namespace qlv
