#pragma once
// A system on the host with the look and the front end loaded, whose texts measure in fixed
// advances, and the language strings the intro and the title screens show.

#include <gtest/gtest.h>

#include "core/system.hpp"
#include "frontend/load_steps.hpp"
#include "host/host.hpp"
#include "look/load_steps.hpp"
#include "scene/context.hpp"

namespace qlv {

struct FrontendFixture : ::testing::Test {
  host::Host host;
  scene::FixedAdvanceFonts fonts{10, 20};
  scene::ContextScope context{scene::Context{&fonts, scene::CurrentContext().textures, &host.sounds,
                                             scene::CurrentContext().beat}};
  System sys{host.services()};
  void SetUp() override {
    RegisterLookLoadSteps(sys);
    RegisterFrontendLoadSteps(sys);
    sys.load();
  }
};

}  // namespace qlv
