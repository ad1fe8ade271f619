// The host's attract-loop screens: each goes on to the next of the loop after its time, and
// Start or a coin that makes a credit leaves the loop for the join screen.

#include "host/screens/attract_screen.hpp"

#include <gtest/gtest.h>

#include <string>

#include "host/host.hpp"
#include "tests/screen_harness.hpp"

namespace qlv::host {
namespace {

struct AttractScreenTest : ::testing::Test {
  Host host;
  AttractScreenTest() {
    for (const char* screen : {"ScreenLoopA", "ScreenLoopB"}) {
      host.theme.set_metric(screen, "Class", Value("attract"));
      host.theme.set_metric(screen, "StartScreen", Value("ScreenJoinHere"));
      host.theme.set_metric(screen, "AutoNext", Value(2));
    }
    host.theme.set_metric("ScreenLoopA", "NextScreen", Value("ScreenLoopB"));
    host.theme.set_metric("ScreenLoopB", "NextScreen", Value("ScreenLoopA"));
    host.theme.set_metric("ScreenJoinHere", "Class", Value("standin"));
  }
  void Open(const std::string& mode, int coins_per_credit, int coins) {
    host.prefs.set("CoinMode", "CoinMode_" + mode);
    host.prefs.set("CoinsPerCredit", coins_per_credit);
    host.game.set_coins(coins);
    host.screens.set_new_screen("ScreenLoopA");
    host.frame();
  }
  std::string Top() const { return host.screens.top_screen_name(); }
};

TEST_F(AttractScreenTest, StartOrACreditLeavesTheLoopForTheJoinScreen) {
  enum class Act { Start, Back, Coin, Wait };
  struct Case {
    const char* what;
    std::string mode;
    int per_credit, coins_before;
    Act act;
    std::string want;
  };
  for (const Case& c : {
           Case{"pay, no credit: Start is not taken", "Pay", 1, 0, Act::Start, "ScreenLoopA"},
           Case{"pay, a credit in: Start leaves", "Pay", 1, 1, Act::Start, "ScreenJoinHere"},
           Case{"pay: the coin that makes a credit leaves", "Pay", 1, 0, Act::Coin,
                "ScreenJoinHere"},
           Case{"pay: a coin short of a credit stays", "Pay", 2, 0, Act::Coin, "ScreenLoopA"},
           Case{"pay: the second of two coins leaves", "Pay", 2, 1, Act::Coin, "ScreenJoinHere"},
           Case{"pay: a credit already in does not leave by itself", "Pay", 1, 3, Act::Wait,
                "ScreenLoopA"},
           Case{"free: Start needs no credit", "Free", 1, 0, Act::Start, "ScreenJoinHere"},
           Case{"free: a coin changes nothing", "Free", 1, 0, Act::Coin, "ScreenLoopA"},
           Case{"Back does nothing", "Free", 1, 0, Act::Back, "ScreenLoopA"},
           Case{"Back with a credit does nothing", "Pay", 1, 1, Act::Back, "ScreenLoopA"},
       }) {
    SCOPED_TRACE(c.what);
    Open(c.mode, c.per_credit, c.coins_before);
    switch (c.act) {
      case Act::Start:
      case Act::Back:
        host.input.press(PlayerNumber::P1, c.act == Act::Start ? "Start" : "Back");
        break;
      case Act::Coin:
        host.game.insert_coins(1);
        break;
      case Act::Wait:
        break;
    }
    host.loop.run_for(1);
    EXPECT_EQ(Top(), c.want);
    // Nobody joined on the way: the join screen takes the credit.
    EXPECT_FALSE(host.game.is_side_joined(PlayerNumber::P1));
  }
}

// The last game's players are gone once the loop runs: their side takes no credit over into
// the next game, and the coins in stay.
TEST_F(AttractScreenTest, TheLoopEndsTheLastGame) {
  host.prefs.set("CoinMode", "CoinMode_Pay");
  host.game.set_coins(2);
  ASSERT_TRUE(host.game.try_join(PlayerNumber::P1));
  ProfileInfo guest;
  host.game.set_profile(PlayerNumber::P1, guest);
  ASSERT_TRUE(host.game.set_style("single"));
  host.screens.set_new_screen("ScreenLoopA");
  EXPECT_FALSE(host.game.is_side_joined(PlayerNumber::P1));
  EXPECT_FALSE(host.game.profile(PlayerNumber::P1));
  EXPECT_EQ(host.game.current_style(), nullptr);
  EXPECT_EQ(host.game.coins(), 1);
}

TEST_F(AttractScreenTest, EachScreenGoesOnToTheNextAfterItsTime) {
  Open("Pay", 1, 0);
  host.loop.run_for(1.9);
  EXPECT_EQ(Top(), "ScreenLoopA");
  host.loop.run_for(0.5);
  EXPECT_EQ(Top(), "ScreenLoopB");
  // A coin that goes in while one screen of the loop hands over to the next leaves the credit
  // for Start.
  tests::RunUntil(
      host, "the screen to leave", [&] { return host.screens.is_leaving(); }, 600);
  ASSERT_TRUE(host.screens.is_leaving());
  host.game.insert_coins(1);
  host.loop.run_for(1);
  EXPECT_EQ(Top(), "ScreenLoopA");
  host.input.press(PlayerNumber::P1, "Start");
  host.loop.run_for(1);
  EXPECT_EQ(Top(), "ScreenJoinHere");
}

}  // namespace
}  // namespace qlv::host
