/*
 * Checks that opening a title screen starts a new game cycle and that, under the event style, the
 * title menu may also draw a colour. The tests put marker values into the shared state, open a
 * screen through Visit and read the state back. The fixture registers the frontend steps twice and
 * reloads, so the tests also run against repeated installation.
 */
#include "frontend/title_reset.hpp"

#include <gtest/gtest.h>

#include "core/system.hpp"
#include "core/theme_prefs.hpp"
#include "frontend/load_steps.hpp"
#include "host/host.hpp"
#include "look/load_steps.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

struct TitleResetTest : tests::ScreenTest {
  TitleResetTest()
      : ScreenTest({.load_steps = [](System& s) {
          RegisterLookLoadSteps(s);
          RegisterFrontendLoadSteps(s);
          RegisterFrontendLoadSteps(s);  // a second registration adds nothing
        }}) {}
  void SetUp() override {
    ScreenTest::SetUp();
    sys.reload();  // nor does a reload
  }
  void Visit(const std::string& screen) {
    host.screens.set_new_screen(screen);
    host.screens.update(1.0 / 60);
  }
};

TEST_F(TitleResetTest, TitleScreensStartANewGameCycle) {
  for (const char* screen : {"ScreenTitleMenu", "ScreenTitleJoin"}) {
    sys.global().Stages.PlayedThisGame = 2;
    sys.player(PlayerNumber::P1).ActiveModifiers.SpeedMod = 700;
    Visit(screen);
    EXPECT_EQ(sys.global().Stages.PlayedThisGame, 0) << screen;
    EXPECT_EQ(sys.player(PlayerNumber::P1).ActiveModifiers.SpeedMod, 250) << screen;
  }
  // The 2 survives a visit to another screen, so the reset is tied to the title screens and not to
  // every screen change.
  sys.global().Stages.PlayedThisGame = 2;
  Visit("ScreenLogo");
  EXPECT_EQ(sys.global().Stages.PlayedThisGame, 2);
}

TEST_F(TitleResetTest, EventStyleDrawsAColourAtEveryTitleMenuVisit) {
  SetThemePref(sys, "VisualStyle", "ZUDI10");
  for (bool players_pick : {true, false}) {
    SetThemePref(sys, "AllowScreenSelectColor", players_pick);
    // 99 lies outside the 1 to 12 a draw gives, so an untouched index cannot pass for a drawn one.
    sys.global().SetActiveColorIndex(99);
    host.messages.clear_history();
    Visit("ScreenTitleMenu");
    if (players_pick) {
      EXPECT_EQ(sys.global().ActiveColorIndex(), 99);
      EXPECT_EQ(host.messages.count("ColorSelected"), 0);
    } else {
      EXPECT_GE(sys.global().ActiveColorIndex(), 1);
      EXPECT_LE(sys.global().ActiveColorIndex(), 12);
      // A draw installed twice would announce itself twice.
      EXPECT_EQ(host.messages.count("ColorSelected"), 1);
    }
  }
  // The join screen resets but never draws.
  sys.global().SetActiveColorIndex(99);
  // AllowScreenSelectColor is still false from the last pass, the setting under which the title
  // menu did draw.
  Visit("ScreenTitleJoin");
  EXPECT_EQ(sys.global().ActiveColorIndex(), 99);
}

}  // namespace
}  // namespace qlv
