#include "look/play_link.hpp"

#include <gtest/gtest.h>

#include "core/system.hpp"
#include "host/host.hpp"
#include "look/load_steps.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

struct PlayLinkTest : tests::ScreenTest {
  PlayLinkTest() : ScreenTest({.load_steps = [](System& s) { RegisterLookLoadSteps(s); }}) {}
};

TEST_F(PlayLinkTest, NoCardComesUpUntilPlayLinksAreHere) {
  struct Case {
    const char* screen;  // configured for this case, then switched to
    bool card_up, card_gone;
  };
  const Case cases[] = {
      {"ScreenTitleMenu", false, true},
      {"ScreenQuorlavinePlayLink", true, false},
      {"ScreenQuorlavinePlayLinkSave", true, false},
      {"ScreenGameplay", false, false},
      {"ScreenSelectMusic", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    host.theme.set_metric(c.screen, "Class", Value("standin"));
    host.screens.set_new_screen(c.screen);
    EXPECT_EQ(PlayLink::CardUp(sys), c.card_up);
    EXPECT_EQ(PlayLink::CardGone(sys), c.card_gone);
    EXPECT_FALSE(PlayLink::Holding(sys));
  }
}

TEST_F(PlayLinkTest, BetweenTwoScreensTheLastAnswerStands) {
  host.theme.set_metric("ScreenQuorlavinePlayLink", "Class", Value("standin"));
  host.theme.set_metric("ScreenQuorlavinePlayLink", "NextScreen", Value("ScreenTitleMenu"));
  std::vector<std::pair<bool, bool>> heard;
  Subscription listener = host.screens.add_screen_begin_listener([&](const std::string&) {
    heard.emplace_back(PlayLink::CardUp(sys), PlayLink::CardGone(sys));
  });
  host.screens.set_new_screen("ScreenQuorlavinePlayLink");
  EXPECT_TRUE(PlayLink::CardUp(sys));  // asked every frame by whoever holds messages
  host.screens.set_new_screen("ScreenTitleMenu");
  // No screen is on top as each begins: the card of the screen before, and nothing may show.
  EXPECT_EQ(heard, (std::vector<std::pair<bool, bool>>{{false, false}, {true, false}}));
  // A later subsystem's definitions stand over the stock ones.
  sys.functions.define(fn::PlayLink::CardUp, [] { return true; });
  EXPECT_TRUE(PlayLink::CardUp(sys));
  sys.reload();
  EXPECT_TRUE(PlayLink::CardUp(sys));
}

}  // namespace
}  // namespace qlv
