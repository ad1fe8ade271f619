// The credit roll's card: it comes up once the roll has run out, or at once on a Start during the
// roll; the roll fades out under it; a Start on the card ends the screen, and so does the card's
// own 15 s without one.

#include <gtest/gtest.h>

#include <string>

#include "core/system.hpp"
#include "online/fallback/credits_card.hpp"
#include "platform/credit_roll.hpp"
#include "scene/text.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

struct CreditsCardTest : tests::ScreenHarness, ::testing::Test {
  CreditsCardTest()
      : ScreenHarness({.screen = online::kCreditsScreen,
                       .prefs = {{"QuorlavineSite", Value("https://quorlavine.example")}}}) {
    load();
    run_frames(1);
  }
  double alpha(const char* path) { return find(path).state().corners[0].a; }
  double run_seconds() { return host.screens.top<CreditRoll>()->run_seconds(); }
};

TEST_F(CreditsCardTest, TheCardComesUpAsTheRollRunsOutAndEndsTheScreenFifteenSecondsLater) {
  ASSERT_NE(host.screens.top<CreditRoll>(), nullptr);
  const int lines = host.screens.top<CreditRoll>()->line_count();
  ASSERT_GT(lines, 1);
  EXPECT_DOUBLE_EQ(run_seconds(), 0.5 * (lines - 1 + 4 + 15));
  EXPECT_EQ(find<scene::Text>("CreditsCard/Card/Address").text(), "quorlavine.example/feedback");
  run_for(run_seconds() - 0.5);
  EXPECT_EQ(alpha("CreditsCard/Card"), 0);
  EXPECT_EQ(alpha("Roll"), 1);
  run_for(1);
  EXPECT_EQ(alpha("CreditsCard/Card"), 1);
  EXPECT_EQ(alpha("Roll"), 0);
  run_for(online::kCreditsCardSeconds - 1.5);
  EXPECT_EQ(top_screen(), online::kCreditsScreen);
  run_for(2);
  EXPECT_EQ(top_screen(), "ScreenTitleMenu");
}

TEST_F(CreditsCardTest, StartDuringTheRollBringsTheCardAndAStartOnItEndsTheScreen) {
  run_for(2);
  host.input.press(P1, "Start");
  run_for(0.5);
  EXPECT_EQ(alpha("CreditsCard/Card"), 1);
  EXPECT_EQ(alpha("Roll"), 0);
  // The roll running out later brings nothing new.
  EXPECT_EQ(top_screen(), online::kCreditsScreen);
  host.input.press(P2, "Start");
  run_for(1);
  EXPECT_NE(top_screen(), online::kCreditsScreen);
}

}  // namespace
}  // namespace qlv
