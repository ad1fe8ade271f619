#pragma once
// A system on the host with the look and the front end loaded, whose texts measure in fixed
// advances, and the language strings the intro and the title screens show.

#include <gtest/gtest.h>

#include "core/system.hpp"
#include "frontend/load_steps.hpp"
#include "host/host.hpp"
#include "look/load_steps.hpp"
#include "scene/actor.hpp"
#include "scene/context.hpp"

namespace qlv {

// The first object of that name in a tree, depth first; null when there is none.
inline const scene::Actor* Find(const scene::Actor& a, std::string_view name) {
  if (a.name() == name) return &a;
  for (std::size_t i = 0; i < a.child_count(); ++i)
    if (const scene::Actor* found = Find(*a.child_at(i), name)) return found;
  return nullptr;
}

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
