/*
 * Checks the prompt that offers another set: the price as a plain function, then the screen itself
 * under paid, free and untimed settings. Each fixture passes its preferences to the harness on
 * construction, and Open then joins the players, sets up a game with no stages left and two
 * continues, and brings up the prompt. The tests press buttons and read the coins, the counters
 * and the screen named to come after. A paid Yes changes all of these, while No, Back and the
 * timer leave the counters alone and lead to the summary.
 */
#include "results/play_again.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/system.hpp"
#include "host/host.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"

namespace qlv::Results {
namespace {

TEST(PlayAgainPrice, ByCoinModePremiumStyleAndCredit) {
  struct Case {
    const char* coin_mode;
    const char* premium;
    const char* style;
    int per_credit, coins;
  };
  // The price is credits times coins per credit. versus8 takes two credits, so at 3 coins each it
  // costs 6. Premium_DoubleFor1Credit cheapens double only: versus at 2 coins still costs 4. A
  // premium name the function does not know counts as one credit, and outside CoinMode_Pay the
  // price is 0.
  const Case cases[] = {
      {"CoinMode_Pay", "Premium_Off", "versus", 1, 2},
      {"CoinMode_Pay", "Premium_Off", "double", 1, 2},
      {"CoinMode_Pay", "Premium_Off", "single", 1, 1},
      {"CoinMode_Pay", "Premium_Off", "versus8", 3, 6},
      {"CoinMode_Pay", "Premium_Off", "double8", 2, 4},
      {"CoinMode_Pay", "Premium_Off", "routine", 1, 1},
      {"CoinMode_Pay", "Premium_DoubleFor1Credit", "double", 1, 1},
      {"CoinMode_Pay", "Premium_DoubleFor1Credit", "versus", 2, 4},
      {"CoinMode_Pay", "Premium_2PlayersFor1Credit", "versus", 1, 1},
      {"CoinMode_Pay", "Premium_Something", "versus", 4, 4},
      {"CoinMode_Free", "Premium_Off", "versus", 1, 0},
      {"CoinMode_Home", "Premium_Off", "double", 2, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ContinuePrice(c.coin_mode, c.premium, c.style, c.per_credit), c.coins)
        << c.coin_mode << " " << c.premium << " " << c.style << " " << c.per_credit;
}

struct PlayAgain : tests::ScreenTest {
  explicit PlayAgain(std::vector<std::pair<std::string, Value>> prefs = {})
      : tests::ScreenTest({.prefs = std::move(prefs)}) {}
  // A failed ASSERT in here ends only this helper, not the test that called it, so the test's own
  // checks still run afterwards.
  void Open(std::initializer_list<PlayerNumber> players, const char* style) {
    for (PlayerNumber pn : players) host.game.join_player(pn);
    ASSERT_TRUE(host.game.set_style(style));
    sys.global().ContinuesRemaining = 2;
    sys.global().Stages.Remaining = 0;
    // The stale value is there on purpose: the last check of this helper shows that opening the
    // prompt puts the summary back, so leaving without a Yes goes there.
    sys.global().ScreenAfter.PlayAgain = "ScreenSelectMusic";  // a continue taken earlier
    host.screens.set_new_screen("ScreenPlayAgain");
    run_for(0.5);
    ASSERT_EQ(top_screen(), "ScreenPlayAgain");
    EXPECT_EQ(sys.global().ScreenAfter.PlayAgain, "ScreenEvaluationSummary");
  }
  void Press(PlayerNumber pn, const char* button) {
    host.input.press(pn, button);
    host.frame();
  }
  // The focused choice is the larger one. final_state gives the zoom at the end of its animation,
  // so a test can ask right after a press without waiting.
  std::string Focused() {
    return find("Yes").final_state().zoom_x > find("No").final_state().zoom_x ? "Yes" : "No";
  }
};

// With one coin per credit, the coins taken equal the credits charged.
struct PayPlayAgain : PlayAgain {
  PayPlayAgain()
      : PlayAgain({{"CoinMode", Value("CoinMode_Pay")},
                   {"Premium", Value("Premium_Off")},
                   {"CoinsPerCredit", Value(1.0)},
                   {"SongsPerPlay", Value(3.0)}}) {}
};

TEST_F(PayPlayAgain, YesGivesEveryPlayerASetTakesTheCoinsAndGoesToSongSelection) {
  Open({P1, P2}, "versus");
  host.game.InsertCoin(5);
  // Read before the press because the check is on the gain of 3 songs, whatever joining already
  // gave. The versus price is 2, so 5 coins become 3.
  const int left[2] = {host.game.stages_left(P1), host.game.stages_left(P2)};
  Press(P1, "Start");
  EXPECT_EQ(host.game.stages_left(P1), left[0] + 3);
  EXPECT_EQ(host.game.stages_left(P2), left[1] + 3);
  EXPECT_EQ(host.game.coins(), 3);
  EXPECT_EQ(sys.global().Stages.Remaining, 3);
  EXPECT_EQ(sys.global().ContinuesRemaining, 1);
  EXPECT_EQ(sys.global().ScreenAfter.PlayAgain, "ScreenSelectMusic");
  const std::vector<std::string> sounds = host.sounds.played_names();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Common/start"), 1);
  // A second press while leaving counts nothing more.
  Press(P2, "Start");
  EXPECT_EQ(sys.global().ContinuesRemaining, 1);
  EXPECT_EQ(host.game.coins(), 3);
  run_until_screen("ScreenSelectMusic", 300);
}

TEST_F(PayPlayAgain, NoAndBackCountNothing) {
  Open({P1}, "single");
  // Two coins would cover the single price of 1, so an unchanged count is due to the answer and
  // not to a lack of coins.
  host.game.InsertCoin(2);
  // The prompt opens on Yes, and Left from there reaches No, so the two choices go round in a
  // ring.
  Press(P1, "MenuLeft");
  EXPECT_EQ(Focused(), "No");
  Press(P1, "MenuRight");
  Press(P1, "MenuRight");
  EXPECT_EQ(Focused(), "No");  // two moves come back
  Press(P1, "Start");
  EXPECT_EQ(sys.global().ContinuesRemaining, 2);
  EXPECT_EQ(host.game.coins(), 2);
  EXPECT_EQ(sys.global().ScreenAfter.PlayAgain, "ScreenEvaluationSummary");
  run_until_screen("ScreenEvaluationSummary", 300);
}

TEST_F(PayPlayAgain, BackLeavesByTheCancelPath) {
  Open({P1}, "single");
  Press(P1, "Back");
  EXPECT_EQ(sys.global().ContinuesRemaining, 2);
  EXPECT_EQ(sys.global().Stages.Remaining, 0);
  EXPECT_EQ(sys.global().ScreenAfter.PlayAgain, "ScreenEvaluationSummary");
  run_until_screen("ScreenEvaluationSummary", 300);
}

TEST_F(PayPlayAgain, AStartFromAPlayerTheEngineWillNotJoinDoesNothing) {
  // The style is versus but only P1 has joined. P2's Start is therefore first a request to join,
  // and it counts as a choice only once that succeeds.
  Open({P1}, "versus");
  Press(P2, "Start");  // no coins for P2's credit
  EXPECT_FALSE(host.game.is_side_joined(P2));
  EXPECT_EQ(sys.global().ContinuesRemaining, 2);
  run_for(1);
  EXPECT_EQ(top_screen(), "ScreenPlayAgain");
  // With a credit's coins the same press joins and chooses at once.
  host.game.InsertCoin(3);
  Press(P2, "Start");
  EXPECT_TRUE(host.game.is_side_joined(P2));
  EXPECT_EQ(sys.global().ContinuesRemaining, 1);
  EXPECT_EQ(host.game.coins(), 0);  // one credit to join, two for the versus continue
}

struct FreePlayAgain : PlayAgain {
  FreePlayAgain()
      : PlayAgain({{"CoinMode", Value("CoinMode_Free")},
                   {"SongsPerPlay", Value(2.0)},
                   {"MenuTimer", Value(true)}}) {}
};

TEST_F(FreePlayAgain, FreePlayTakesNoCoinsAndACasualGameGoesToCasualSelection) {
  Open({P1}, "single");
  sys.global().GameMode = "Casual";
  // The coin is there to show that free play leaves it alone; Remaining goes from 0 to the 2 songs
  // per play.
  host.game.InsertCoin(1);
  Press(P1, "Start");
  EXPECT_EQ(host.game.coins(), 1);
  EXPECT_EQ(sys.global().Stages.Remaining, 2);
  EXPECT_EQ(sys.global().ScreenAfter.PlayAgain, "ScreenSelectMusicCasual");
}

TEST_F(FreePlayAgain, TheTimerRunningOutGoesToTheSummaryCountingNothing) {
  Open({P1}, "single");
  // Yes has the focus when the time runs out, so this also shows that the timer does not accept
  // the focused choice.
  EXPECT_EQ(Focused(), "Yes");
  run_until_screen("ScreenEvaluationSummary", 60 * 30);
  EXPECT_EQ(sys.global().ContinuesRemaining, 2);
  EXPECT_EQ(sys.global().ScreenAfter.PlayAgain, "ScreenEvaluationSummary");
}

struct UntimedPlayAgain : PlayAgain {
  UntimedPlayAgain() : PlayAgain({{"MenuTimer", Value(false)}}) {}
};

// The counterpart of the timed test: with MenuTimer off, nothing answers for the player.
TEST_F(UntimedPlayAgain, WithoutTheMenuTimerThePromptWaits) {
  Open({P1}, "single");
  run_for(40);
  EXPECT_EQ(top_screen(), "ScreenPlayAgain");
}

}  // namespace
}  // namespace qlv::Results
