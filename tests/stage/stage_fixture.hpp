#pragma once
// The show's fixture with the stage's load steps over the look's.

#include "stage/context.hpp"
#include "stage/load_steps.hpp"
#include "tests/look/show_fixture.hpp"
#include "tests/screen_harness.hpp"

namespace qlv::testing_stage {

using testing_show::kFrame;

struct StageTest : testing_show::ShowFixture {
  void Register(System& system) override {
    RegisterLookLoadSteps(system);
    RegisterStageLoadSteps(system);
  }
  const StageContext& cx = sys.context<StageContext>();
};

// The theme's own data and screens, with the look's and the stage's load steps.
struct StageOnTheTheme : tests::ScreenTest {
  StageOnTheTheme()
      : ScreenTest({.load_steps = [](System& sys) {
          RegisterLookLoadSteps(sys);
          RegisterStageLoadSteps(sys);
        }}) {}
  const StageContext& cx = sys.context<StageContext>();
};

}  // namespace qlv::testing_stage
