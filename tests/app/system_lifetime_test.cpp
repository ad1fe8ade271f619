// A system may go before the host it ran on: everything it registered on the platform goes
// with it, and the host runs on without calling into it.

#include <gtest/gtest.h>

#include "app/load_steps.hpp"
#include "core/system.hpp"
#include "host/host.hpp"

namespace qlv {
namespace {

void LoadEverything(System& sys) {
  app::RegisterLoadSteps(sys);
  sys.load();
  sys.reload();
}

TEST(SystemLifetime, ASystemGoneBeforeItsHostLeavesNoListenerBehind) {
  host::Host host;
  {
    System sys(host.services());
    LoadEverything(sys);
    host.screens.start();
    // The intro plays to its end.
    host.loop.run_for(72);
    ASSERT_EQ(host.screens.top_screen_name(), "ScreenPressStart");
  }
  // Each of these screens has a piece of the system listening to its begin or end: the
  // operator menu's save of the theme preferences, the title reset, the start-up checks, the
  // results' bookkeeping.
  for (const char* screen : {"ScreenOptionsService", "ScreenTitleMenu", "ScreenEvaluationStage",
                             "ScreenProfileSave", "ScreenInit"}) {
    host.screens.set_new_screen(screen);
    host.frame();
  }
  EXPECT_TRUE(host.theme_prefs.save());
  // Nothing answers the first screen's next-screen step any more.
  host.input.press(PlayerNumber::P1, "Start");
  host.loop.run_for(1);
  EXPECT_EQ(host.screens.top_screen_name(), "ScreenInit");
  EXPECT_TRUE(host.log.contains(host::LogLevel::Error, "Branch.AfterInit"));

  // A new system on the same host takes over.
  System next(host.services());
  LoadEverything(next);
  host.screens.set_new_screen("ScreenInit");
  host.input.press(PlayerNumber::P1, "Start");
  host.loop.run_for(1);
  EXPECT_EQ(host.screens.top_screen_name(), "ScreenPressStart");
  host.screens.set_new_screen("ScreenEvaluationStage");
  host.screens.set_new_screen("ScreenProfileSave");
  EXPECT_EQ(next.global().Stages.PlayedThisGame, 1);
}

TEST(SystemLifetime, TheTreesOfAScreenOutlivingItsSystemCallNothingOfIt) {
  host::Host host;
  // A screen on the shared stage, with the default transitions.
  host.theme.set_metric("ScreenExit", "BackgroundLayer", Value("_shared background"));
  {
    System sys(host.services());
    LoadEverything(sys);
    host.screens.set_new_screen("ScreenExit");
    host.loop.run_for(0.5);
  }
  // The stage's per-frame work and the out layer's start find no system and do nothing.
  host.loop.run_for(0.5);
  host.screens.press(PlayerNumber::P1, "Start");
  host.loop.run_for(0.5);
  EXPECT_EQ(host.screens.top_screen_name(), "ScreenTitleMenu");
}

TEST(SystemLifetime, AHostGoneBeforeItsSystemIsNotCalledAsTheSystemGoes) {
  auto host = std::make_unique<host::Host>();
  auto sys = std::make_unique<System>(host->services());
  LoadEverything(*sys);
  host.reset();
  sys.reset();  // its handles find nothing left to end
  SUCCEED();
}

}  // namespace
}  // namespace qlv
