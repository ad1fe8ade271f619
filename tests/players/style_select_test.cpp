/*
 * Tests style selection at two levels. The StyleSelectRules tests call the rule functions directly
 * with tables of games, money states and cursor moves, and need no screen. The StyleScreenTest
 * tests run the real screen on a host: they set preferences, coins and joined sides, open the
 * screen, send presses or taps with a frame after each, and then read the cursor from the remote
 * menu and the result from the game state. Card indexes follow the list order in both: single is
 * 0, versus 1, double 2 and solo, where offered, 3.
 */
#include "players/style_select.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/system.hpp"
#include "host/host.hpp"
#include "host/screens/style_select_screen.hpp"
#include "platform/json.hpp"
#include "players/load_steps.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"

namespace qlv::StyleSelect {
namespace {

using Strings = std::vector<std::string>;
using Flags = std::vector<bool>;

TEST(StyleSelectRules, TheCardsOfEachGame) {
  struct Case {
    const char* game;
    bool solo;
    Strings cards;
  };
  // The solo flag adds a fourth card for dance but not for pump or para. kb7 and para stop at two
  // cards, so index 2 does not exist for them.
  const Case cases[] = {
      {"dance", false, {"single", "versus", "double"}},
      {"dance", true, {"single", "versus", "double", "solo"}},
      {"pump", true, {"single", "versus", "double"}},
      {"techno", false, {"single", "versus", "double"}},
      {"vpx", false, {"single", "versus", "double"}},
      {"kb7", false, {"single", "versus"}},
      {"para", true, {"single", "versus"}},
  };
  for (const Case& c : cases) EXPECT_EQ(StyleList(c.game, c.solo), c.cards) << c.game;
}

TEST(StyleSelectRules, WhichCardsTheMoneyAllows) {
  const Strings four{"single", "versus", "double", "solo"};
  struct Case {
    const char* what;
    Money money;
    Flags available;
  };
  // The fifth value of Money tells whether a credit is there for a second join. In pay mode one
  // player without it keeps single and solo, and loses versus and double; DoubleFor1Credit gives
  // double back but not versus. With two joined in pay mode single closes, unless event mode or
  // TwoPlayersFor1Credit opens every card.
  const Case cases[] = {
      {"home", {false, CoinMode::Home, Premium::Off, 1, false, false}, {true, true, true, true}},
      {"free", {false, CoinMode::Free, Premium::Off, 2, false, false}, {true, true, true, true}},
      {"event mode", {true, CoinMode::Pay, Premium::Off, 1, false, true}, {true, true, true, true}},
      {"two for one",
       {false, CoinMode::Pay, Premium::TwoPlayersFor1Credit, 2, false, true},
       {true, true, true, true}},
      {"pay, one, no credit",
       {false, CoinMode::Pay, Premium::Off, 1, false, true},
       {true, false, false, true}},
      {"pay, one, a credit",
       {false, CoinMode::Pay, Premium::Off, 1, true, true},
       {true, true, true, true}},
      {"pay, two", {false, CoinMode::Pay, Premium::Off, 2, false, true}, {false, true, true, true}},
      {"double premium, one, no credit",
       {false, CoinMode::Pay, Premium::DoubleFor1Credit, 1, false, true},
       {true, false, true, true}},
      {"double premium, two",
       {false, CoinMode::Pay, Premium::DoubleFor1Credit, 2, false, true},
       {false, true, true, true}},
  };
  for (const Case& c : cases) EXPECT_EQ(Availability(four, c.money), c.available) << c.what;
}

TEST(StyleSelectRules, MovesSkipWhatCannotBeChosenAndWrap) {
  struct Case {
    Flags available;
    int cursor, direction, to;
  };
  // The search passes over closed cards and wraps: from 1 going left, with 0 closed, it lands on
  // 2. It has to end after one round as well, so a cursor with no other open card, or with none
  // open at all, stays where it is.
  const Case cases[] = {
      {{true, true, true}, 0, 1, 1},         {{true, true, true}, 2, 1, 0},
      {{true, true, true}, 0, -1, 2},        {{true, false, false}, 0, 1, 0},
      {{true, false, false, true}, 0, 1, 3}, {{true, false, false, true}, 0, -1, 3},
      {{false, true, true}, 1, -1, 2},       {{false, false, false}, 1, 1, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Move(c.available, c.cursor, c.direction), c.to) << c.cursor << " " << c.direction;
}

TEST(StyleSelectRules, TheCreditsAChoiceSettles) {
  struct Case {
    Premium premium;
    int joined;
    const char* style;
    Settle settle;
  };
  // The charge depends on how many sides were joined before the choice. One player taking versus
  // owes a second join, and so does double without a premium. Two players taking double under
  // DoubleFor1Credit have paid for one join too many, so a credit goes back.
  const Case cases[] = {
      {Premium::DoubleFor1Credit, 1, "versus", Settle::TakeJoin},
      {Premium::DoubleFor1Credit, 2, "double", Settle::GiveCredit},
      {Premium::DoubleFor1Credit, 1, "double", Settle::Nothing},
      {Premium::Off, 1, "versus", Settle::TakeJoin},
      {Premium::Off, 1, "double", Settle::TakeJoin},
      {Premium::Off, 1, "single", Settle::Nothing},
      {Premium::Off, 2, "versus", Settle::Nothing},
      {Premium::TwoPlayersFor1Credit, 1, "versus", Settle::Nothing},
  };
  for (const Case& c : cases) {
    Money m{false, CoinMode::Pay, c.premium, c.joined, true, true};
    EXPECT_EQ(SettleCredits(m, c.style), c.settle) << c.style << " " << c.joined;
    // Each flag is tried alone: event mode is switched off again before pref_pay is cleared, so
    // the last check rests on pref_pay only.
    m.event_mode = true;
    EXPECT_EQ(SettleCredits(m, c.style), Settle::Nothing);
    m.event_mode = false;
    m.pref_pay = false;
    EXPECT_EQ(SettleCredits(m, c.style), Settle::Nothing);
  }
}

TEST(StyleSelectRules, TheEnginesStyleNames) {
  // The suffix depends on both game and style: techno adds 8 to single and versus, while vpx adds
  // 10 to double and leaves single plain.
  EXPECT_EQ(EngineStyleName("techno", "versus"), "versus8");
  EXPECT_EQ(EngineStyleName("techno", "single"), "single8");
  EXPECT_EQ(EngineStyleName("vpx", "double"), "double10");
  EXPECT_EQ(EngineStyleName("vpx", "single"), "single");
  EXPECT_EQ(EngineStyleName("dance", "solo"), "solo");
}

TEST(StyleSelectRules, TheRemoteMenu) {
  // The row's disabled flag is the inverse of the availability passed in, so {false, true} gives
  // true for row 0 and false for row 1.
  const Json j = Json::parse(RemoteMenuJson({"single", "versus"}, {false, true}, 1));
  EXPECT_EQ(j["selected"], 1);
  ASSERT_EQ(j["rows"].size(), 2u);
  EXPECT_EQ(j["rows"][0]["index"], 0);
  EXPECT_EQ(j["rows"][0]["label"], "single");
  EXPECT_EQ(j["rows"][0]["value"], "");
  EXPECT_EQ(j["rows"][0]["disabled"], true);
  EXPECT_EQ(j["rows"][1]["disabled"], false);
}

TEST(StyleSelectRules, CardsStandInARowOrAColumnAboutTheMiddle) {
  // Three cards across a width of 854 put the middle one at 427, and the outer two mirror each
  // other, so their x values add up to 854.
  const auto row = CardPlaces(854, 480, false, 3);
  ASSERT_EQ(row.size(), 3u);
  EXPECT_DOUBLE_EQ(row[1].x, 427);
  EXPECT_DOUBLE_EQ(row[0].x + row[2].x, 854);
  EXPECT_DOUBLE_EQ(row[0].y, row[2].y);
  const auto column = CardPlaces(640, 1138, true, 4);
  EXPECT_DOUBLE_EQ(column[0].x, 320);
  EXPECT_LT(column[0].y, column[3].y);
  // The column is centred 10 units below the middle of the screen: the first and last y add up to
  // 1158, which puts their midpoint at 579 instead of 569.
  EXPECT_NEAR(column[0].y + column[3].y, 1138 + 20, 1e-9);
  // A fourth card has to share the same width, so each card becomes narrower.
  EXPECT_LT(CardSizeFor(854, false, 4).w, CardSizeFor(854, false, 3).w);
}

// The screen on the host: the sides, the coins and the style a choice leaves.
struct StyleScreenTest : tests::ScreenTest {
  StyleScreenTest()
      : ScreenTest({.load_steps = [](System& sys) { RegisterPlayersLoadSteps(sys); }}) {}
  void SetUp() override {
    ScreenTest::SetUp();
    // Gives the choice a known destination, which the single player test compares with
    // next_screen_name().
    host.theme.set_metric("ScreenSelectStyle", "NextScreen", Value("ScreenProfileLoad"));
  }
  // With one coin per credit, coins and credits are the same number, so the tests can read charges
  // straight from coins(). Called before the players join and the screen opens.
  void pay(const char* premium, int coins) {
    host.prefs.set("CoinMode", "CoinMode_Pay");
    host.prefs.set("Premium", premium);
    host.prefs.set("CoinsPerCredit", 1);
    host.game.set_coins(coins);
  }
  // The frame after the request lets the screen change take place before a test looks at the top
  // screen.
  void open() {
    host.screens.set_new_screen("ScreenSelectStyle");
    host.frame();
  }
  void press(PlayerNumber pn, const char* button) {
    host.input.press(pn, button);
    host.frame();
  }
  // Yields an empty text when the top screen is of another type. selected() parses this text, so
  // call it only while the style screen is on top.
  std::string remote() {
    auto* screen = dynamic_cast<host::StyleSelectScreen*>(host.screens.top());
    return screen ? screen->read_remote_menu() : "";
  }
  int selected() { return Json::parse(remote())["selected"]; }
  // A null current style becomes an empty name, which the tests read as "nothing chosen yet".
  std::string style() {
    const Style* s = host.game.current_style();
    return s ? s->name : "";
  }
};

TEST_F(StyleScreenTest, OnePlayerStartsOnSingleAndChoosesIt) {
  host.game.join_player(P1);
  open();
  EXPECT_EQ(selected(), 0);
  press(P1, "Start");
  EXPECT_EQ(style(), "single");
  EXPECT_TRUE(host.game.is_side_joined(P1));
  EXPECT_FALSE(host.game.is_side_joined(P2));
  EXPECT_EQ(host.screens.next_screen_name(), "ScreenProfileLoad");
}

TEST_F(StyleScreenTest, TwoPlayersStartOnVersus) {
  host.game.join_player(P1);
  host.game.join_player(P2);
  open();
  EXPECT_EQ(selected(), 1);
  press(P2, "Start");
  EXPECT_EQ(style(), "versus");
}

TEST_F(StyleScreenTest, ThePlayerOnTheSecondSideKeepsTheGameThere) {
  host.game.join_player(P1);
  host.game.join_player(P2);
  open();
  // Two players start on versus, so one step left reaches single. The side that presses Start is
  // the one that stays joined, even when it is not P1.
  press(P2, "MenuLeft");
  press(P2, "Start");
  EXPECT_EQ(style(), "single");
  EXPECT_FALSE(host.game.is_side_joined(P1));
  EXPECT_TRUE(host.game.is_side_joined(P2));
}

TEST_F(StyleScreenTest, PayModeWithoutCreditsKeepsOnePlayerOnSingle) {
  pay("Premium_Off", 0);
  host.game.join_player(P1);
  open();
  const Json j = Json::parse(remote());
  EXPECT_EQ(j["rows"][1]["disabled"], true);
  EXPECT_EQ(j["rows"][2]["disabled"], true);
  // With versus and double closed, a move in either direction comes round to single again.
  press(P1, "MenuRight");
  EXPECT_EQ(selected(), 0);
  press(P1, "MenuLeft");
  EXPECT_EQ(selected(), 0);
}

TEST_F(StyleScreenTest, ASecondPlayerJoiningTakesACreditAndMovesTheCursorOffSingle) {
  // The one coin pays exactly for the second join, which leaves 0.
  pay("Premium_Off", 1);
  host.game.join_player(P1);
  open();
  EXPECT_EQ(selected(), 0);
  press(P2, "MenuRight");  // only Start joins
  EXPECT_FALSE(host.game.is_side_joined(P2));
  press(P2, "Start");
  EXPECT_TRUE(host.game.is_side_joined(P2));
  EXPECT_EQ(host.game.coins(), 0);
  // Two paid players cannot play single, so the join that closes card 0 must also move the cursor
  // to the next open card, versus. It does not choose that card: the style stays unset.
  EXPECT_EQ(selected(), 1);
  EXPECT_EQ(Json::parse(remote())["rows"][0]["disabled"], true);
  EXPECT_EQ(style(), "");
}

TEST_F(StyleScreenTest, DoubleForOnePlayerTakesOneJoinOnce) {
  pay("Premium_Off", 3);
  host.game.join_player(P1);
  open();
  press(P1, "MenuRight");
  press(P1, "MenuRight");
  press(P1, "Start");
  press(P1, "Start");  // during the out transition
  EXPECT_EQ(style(), "double");
  // One join is charged, 3 - 1 = 2. A second charge from the repeated Start would leave 1.
  EXPECT_EQ(host.game.coins(), 2);
}

TEST_F(StyleScreenTest, DoublePremiumWithTwoPlayersGivesACreditBack) {
  // No coins are left at the start, so the single coin at the end can only be the credit handed
  // back. Choosing double also takes P2 out of the game.
  pay("Premium_DoubleFor1Credit", 0);
  host.game.join_player(P1);
  host.game.join_player(P2);
  open();
  EXPECT_EQ(selected(), 1);
  EXPECT_EQ(Json::parse(remote())["rows"][0]["disabled"], true);
  press(P1, "MenuRight");
  press(P1, "Start");
  EXPECT_EQ(style(), "double");
  EXPECT_EQ(host.game.coins(), 1);
  EXPECT_FALSE(host.game.is_side_joined(P2));
}

TEST_F(StyleScreenTest, TheGamesOwnStyleNamesAreSet) {
  struct Case {
    const char* game;
    int rights;
    const char* style;
  };
  const Case cases[] = {{"techno", 1, "versus8"},
                        {"vpx", 2, "double10"},
                        {"pump", 2, "double"},
                        {"kb7", 1, "versus"}};
  for (const Case& c : cases) {
    host.game.set_current_game(std::string(c.game));
    // A choice may change which sides are joined, so every case goes back to P1 alone; this also
    // makes the cursor start on single, from which the rights are counted.
    host.game.unjoin_player(P2);
    host.game.join_player(P1);
    open();
    for (int i = 0; i < c.rights; ++i) press(P1, "MenuRight");
    press(P1, "Start");
    EXPECT_EQ(style(), c.style) << c.game;
  }
}

TEST_F(StyleScreenTest, Kb7HasTwoCards) {
  host.game.set_current_game(std::string("kb7"));
  host.game.join_player(P1);
  open();
  const Json j = Json::parse(remote());
  ASSERT_EQ(j["rows"].size(), 2u);
  EXPECT_EQ(j["rows"][1]["index"], 1);
}

TEST_F(StyleScreenTest, ATapFocusesACardAndASecondTapChoosesIt) {
  host.game.join_player(P1);
  open();
  run_frames(60);  // the cards have arrived
  // The places are worked out with the same function and for a 854 by 480 screen with three cards,
  // so the taps land on the middle of the double card.
  const auto places = CardPlaces(854, 480, false, 3);
  host.input.tap(places[2].x, places[2].y);
  host.frame();
  // The first tap moves the cursor only. The style must still be empty here, or one stray touch
  // would start a game.
  EXPECT_EQ(selected(), 2);
  EXPECT_EQ(style(), "");
  host.input.tap(places[2].x, places[2].y);
  host.frame();
  EXPECT_EQ(style(), "double");
}

TEST_F(StyleScreenTest, TheTimerChoosesTheFocusedCardForTheMasterPlayer) {
  host.prefs.set("MenuTimer", true);
  // One second is short enough for the 90 frames below to outlast it. Both settings are made
  // before the screen opens.
  host.theme.set_metric("ScreenSelectStyle", "TimerSeconds", Value(1));
  host.game.join_player(P1);
  host.game.join_player(P2);
  open();
  press(P2, "MenuRight");  // double
  EXPECT_EQ(style(), "");
  run_frames(90);
  EXPECT_EQ(style(), "double");
  // P2 moved the cursor, yet P1 stays: when the timer chooses, the master player keeps the game
  // and not the last one to press.
  EXPECT_TRUE(host.game.is_side_joined(P1));
  EXPECT_FALSE(host.game.is_side_joined(P2));
}

TEST_F(StyleScreenTest, BackLeadsToThePreviousScreenWithNothingChanged) {
  // The previous screen is the screen configuration's own.
  pay("Premium_Off", 2);
  host.game.join_player(P1);
  open();
  press(P1, "Back");
  EXPECT_EQ(style(), "");
  // Credits are settled by a choice and not by opening or leaving the screen, so both coins
  // remain.
  EXPECT_EQ(host.game.coins(), 2);
  EXPECT_TRUE(host.game.is_side_joined(P1));
  EXPECT_FALSE(host.game.is_side_joined(P2));
  run_frames(30);
  EXPECT_EQ(top_screen(), "ScreenTitleMenu");
}

TEST_F(StyleScreenTest, CardsKeepTheirFocusLookThroughACoinChange) {
  // Pay mode, one player, no credit: single is focused, versus and double cannot be chosen.
  pay("Premium_Off", 0);
  host.game.join_player(P1);
  open();
  run_frames(60);  // arrived, focus settled
  struct Look {
    double zoom, glow, panel, pieces;
  };
  // Finds the actors by their path under the card. Panel, glow and tagline are judged by the alpha
  // of their first corner, the card itself by its horizontal zoom.
  auto look = [&](const std::string& style) {
    const std::string card = "StyleSelect/Cards/Card_" + style;
    return Look{find(card).state().zoom_x, find(card + "/Panel/Glow").state().corners[0].a,
                find(card + "/Panel").state().corners[0].a,
                find(card + "/Tagline").state().corners[0].a};
  };
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    struct Case {
      const char* style;
      Look want;
    };
    // Zoom and glow follow the focus, while panel and tagline alpha follow availability; a closed
    // card is dimmed to 0.3.
    const Case cases[] = {
        {"single", {1, 0.85, 1, 1}},         // focused: full size, bright glow
        {"versus", {0.86, 0.15, 0.3, 0.3}},  // unfocused and unavailable
        {"double", {0.86, 0.15, 0.3, 0.3}},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.style);
      const Look got = look(c.style);
      EXPECT_NEAR(got.zoom, c.want.zoom, 1e-6);
      EXPECT_NEAR(got.glow, c.want.glow, 1e-6);
      EXPECT_NEAR(got.panel, c.want.panel, 1e-6);
      EXPECT_NEAR(got.pieces, c.want.pieces, 1e-6);
    }
  };
  check("as built");
  // The message goes out without any change of coins, so the availability stays the same and the
  // same table must hold again. Single has to keep its full size and glow through the refresh; the
  // 30 frames let the looks settle before they are compared.
  host.messages.broadcast("CoinsChanged");
  run_frames(30);
  check("after a coin change that leaves the focused card available");
}

}  // namespace
}  // namespace qlv::StyleSelect
