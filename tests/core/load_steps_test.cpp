/*
 * Checks the registry that runs named load steps phase by phase, first on its own and then inside
 * a System. The steps made by Note append their name to ran, so that vector records what ran and
 * in which order. The last test adds probe steps to the System's own registry, and load and reload
 * then run them.
 */
#include "core/load_steps.hpp"

#include <gtest/gtest.h>

#include "core/system.hpp"
#include "host/host.hpp"

namespace qlv {
namespace {

struct LoadStepsTest : ::testing::Test {
  host::Host host;
  System sys{host.services()};
  std::vector<std::string> ran;
  // The step holds this and writes to the fixture's ran, so it must not run after the fixture is
  // gone.
  LoadSteps::Step Note(const std::string& name) {
    return [this, name](System&) { ran.push_back(name); };
  }
};

TEST_F(LoadStepsTest, PhasesRunInOrderAndWithinAPhaseTheSubsystemsInTheirOrder) {
  LoadSteps steps;
  // Registered out of order on purpose.
  steps.add(Subsystem::Frontend, LoadPhase::Product, "frontend product", Note("frontend product"));
  steps.add(Subsystem::Look, LoadPhase::Product, "look product", Note("look product"));
  steps.add(Subsystem::Frontend, LoadPhase::Definitions, "frontend defs", Note("frontend defs"));
  steps.add(Subsystem::Core, LoadPhase::Product, "core product 1", Note("core product 1"));
  steps.add(Subsystem::Core, LoadPhase::Product, "core product 2", Note("core product 2"));
  // The subsystem ranks first, and steps of one subsystem keep the order in which they were added.
  EXPECT_EQ(steps.names(LoadPhase::Product),
            (std::vector<std::string>{"core product 1", "core product 2", "look product",
                                      "frontend product"}));
  for (LoadPhase phase : {LoadPhase::Definitions, LoadPhase::Product}) steps.run(phase, sys);
  EXPECT_EQ(ran, (std::vector<std::string>{"frontend defs", "core product 1", "core product 2",
                                           "look product", "frontend product"}));
}

TEST_F(LoadStepsTest, ASecondRegistrationReplacesAndAOnceStepRunsOnce) {
  LoadSteps steps;
  steps.add(Subsystem::Core, LoadPhase::Tables, "table", Note("table v1"));
  steps.add(Subsystem::Core, LoadPhase::Tables, "listener", Note("listener"), Repeat::Once);
  // The replacement keeps the place of the first table step, so it still runs before the listener
  // added in between.
  steps.add(Subsystem::Core, LoadPhase::Tables, "table", Note("table v2"));
  steps.run(LoadPhase::Tables, sys);
  // Registering the listener again, as a folder registering twice does, keeps it installed.
  steps.add(Subsystem::Core, LoadPhase::Tables, "listener", Note("listener"), Repeat::Once);
  // The second run repeats the table step and passes over the listener, whose single run is used
  // up.
  steps.run(LoadPhase::Tables, sys);
  EXPECT_EQ(ran, (std::vector<std::string>{"table v2", "listener", "table v2"}));
}

TEST_F(LoadStepsTest, TheSystemRunsItsStepsAroundTheStateTable) {
  // A tables step finds the new table; a definitions step runs before it exists.
  bool had_table_in_definitions = true;
  // The flag starts as true, so the check below fails if this step never runs.
  sys.load_steps.add(Subsystem::Look, LoadPhase::Definitions, "probe definitions",
                     [&](System& s) { had_table_in_definitions = s.loaded(); });
  int tables_runs = 0;
  sys.load_steps.add(Subsystem::Look, LoadPhase::Tables, "probe tables", [&](System& s) {
    EXPECT_TRUE(s.loaded());
    ++tables_runs;
  });
  sys.load();
  EXPECT_FALSE(had_table_in_definitions);
  sys.reload();
  EXPECT_EQ(tables_runs, 2);
  EXPECT_EQ(sys.load_steps.names(LoadPhase::Preferences),
            (std::vector<std::string>{"ScreenNames", "ThemePrefs"}));
}

}  // namespace
}  // namespace qlv
