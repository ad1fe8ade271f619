// The rankings screen against the running local service: the boards page with nobody here and
// with a player signed in, a board's page paged through with the player here found beyond the
// first hundred and their rival marked, moving between boards with the cursor kept on the
// player, the service going away (the kept rows shown with their age), the Pack board opened
// from song selection's folder, going back and leaving, and the rival comparison pages.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "look/look.hpp"
#include "rankings/rival_pages.hpp"
#include "tests/rankings/screen_fixture.hpp"

namespace qlv::tests {
namespace {

TEST_F(RankingsScreenTest, WithNobodyHereBoardsShowTheirCountsAndLeaders) {
  open();
  ASSERT_TRUE(boards_read());
  EXPECT_EQ(value("board level"), "250 players · Player 1 leads");
  // Each board's standing is its own answer; they need not come on one frame.
  ASSERT_TRUE(pump([&] { return value("board ex") == "3 players · Player 1 leads"; }));
  EXPECT_EQ(value("game"), "Dance");
  EXPECT_EQ(value("inputs"), "Every input");
  EXPECT_FALSE(row("area"));  // nobody here has picked an area
  EXPECT_EQ(screen()->heading().title, "EVERY BOARD");
  EXPECT_EQ(screen()->heading().line, "");
  // The Pack board reads the ranked pack when nobody here has played one.
  ASSERT_TRUE(
      pump([&] { return value("board pack") == "Quorlavine Demo · 2 players · Player 1 leads"; }));
  EXPECT_EQ(keys().front(), "compare rivals");
  EXPECT_EQ(keys().back(), "Back");
  // The panel of a board: its name, explanation and leaders, and nobody told how to get on it.
  ASSERT_TRUE(move_to("board level"));
  const rankings::RankingsPanelContent& p = screen()->panel_shown();
  EXPECT_EQ(p.heading, "LEVEL");
  EXPECT_EQ(p.detail, "One board for every game\nEvery input");
  EXPECT_EQ(p.foot, "#1  Player 1  ·  2,500\n#2  Player 2  ·  2,490\n#3  Player 3  ·  2,480");
}

TEST_F(RankingsScreenTest, APlayerHereIsFoundBeyondTheFirstHundredAndPagedTo) {
  join({P1});
  ASSERT_TRUE(sign_in(P1, "anna"));
  open();
  ASSERT_TRUE(pump([&] { return value("board level") == "you #150 of 250"; }));
  EXPECT_EQ(screen()->heading().line,
            "Where Anna stands on 127.0.0.1:" + std::to_string(service.port()));
  ASSERT_TRUE(pump([&] { return row("area") != nullptr; }));
  EXPECT_EQ(value("area"), "World");

  ASSERT_TRUE(move_to("board level"));
  press("Start");
  EXPECT_EQ(screen()->showing(), rankings::RankingsScreen::Showing::Board);
  EXPECT_EQ(at_cursor(), "pick board");
  EXPECT_EQ(screen()->heading().title, "LEVEL");
  EXPECT_EQ(screen()->heading().line, "Every game  ·  World  ·  Every input");
  EXPECT_EQ(value("you anna"), "#150 of 250  ·  Top 5%");
  EXPECT_EQ(value("columns"), "Level  ·  XP");
  EXPECT_EQ(row("columns")->text, "250 ranked players");
  // The first hundred, then the gap and anna's own row, then the next hundred offered.
  EXPECT_TRUE(row("player player100"));
  EXPECT_FALSE(row("player player101"));
  EXPECT_TRUE(row("gap anna"));
  EXPECT_EQ(row("me anna")->text, "Anna  ·  you");
  EXPECT_EQ(row("me anna")->tag->color, Look::Colors.Green);
  EXPECT_EQ(row("player player1")->tag->color, Look::Colors.Gold);
  EXPECT_EQ(row("player player1")->tag->text, "1");
  EXPECT_EQ(value("more"), "#101 to #200 of 250");

  // Start on the rank row goes to anna's row; the panel gives her standing.
  ASSERT_TRUE(move_to("you anna"));
  press("Start");
  EXPECT_EQ(at_cursor(), "me anna");
  const rankings::RankingsPanelContent& p = screen()->panel_shown();
  EXPECT_EQ(p.big, "#150");
  EXPECT_TRUE(p.mine);
  EXPECT_EQ(p.detail, "of 250 ranked players  ·  Top 5%\nXP: 1,010\nLevel 12  ·  NL");
  // bo is just above with the next value up: passing takes one more.
  EXPECT_EQ(p.foot, "11 more to pass the player above you.");

  // More players: the second hundred shows, and with it anna among them; bo is her rival.
  ASSERT_TRUE(move_to("more"));
  press("Start");
  ASSERT_TRUE(pump([&] { return row("player player200") != nullptr; }));
  EXPECT_FALSE(row("gap anna"));
  EXPECT_EQ(row("player anna")->text, "Anna  ·  you");
  EXPECT_EQ(row("player bo")->text, "bo  ·  rival");
  EXPECT_EQ(row("player bo")->tag->color, Look::Colors.Magenta);
  EXPECT_EQ(value("more"), "#201 to #250 of 250");
}

TEST_F(RankingsScreenTest, LeftAndRightOnAPlayerGoToTheNextBoardWithThePlayer) {
  join({P1});
  ASSERT_TRUE(sign_in(P1, "anna"));
  open();
  ASSERT_TRUE(pump([&] { return value("board level") == "you #150 of 250"; }));
  ASSERT_TRUE(move_to("board level"));
  press("Start");
  ASSERT_TRUE(move_to("you anna"));
  press("Start");
  ASSERT_EQ(at_cursor(), "me anna");
  // The EX board has no anna: the cursor goes to the Board row.
  press("MenuRight");
  EXPECT_EQ(screen()->picked_board()->board, "ex");
  EXPECT_EQ(screen()->heading().line, "Dance  ·  World  ·  Every input");
  ASSERT_TRUE(pump([&] { return row("player player1") != nullptr; }));
  // Left goes back to Level, and from the first board on to the last: the Pack board.
  ASSERT_TRUE(move_to("player player1"));
  press("MenuLeft");
  EXPECT_EQ(screen()->picked_board()->board, "level");
  EXPECT_EQ(at_cursor(), "player player1");
  press("MenuLeft");
  EXPECT_EQ(screen()->picked_board()->board, "pack");
  // Back returns to the boards page on the Pack board's row.
  press("Back");
  EXPECT_EQ(screen()->showing(), rankings::RankingsScreen::Showing::Boards);
  EXPECT_EQ(at_cursor(), "board pack");
}

TEST_F(RankingsScreenTest, WhenTheServiceGoesAwayTheKeptRowsShowWithTheirAge) {
  open();
  ASSERT_TRUE(boards_read());
  ASSERT_TRUE(move_to("board level"));
  press("Start");
  ASSERT_TRUE(row("player player1"));
  // The service goes down: a read a minute on fails, the rows stay.
  service.set_down(true);
  run_for(76);
  ASSERT_TRUE(pump(
      [&] { return row("Quorlavine can't be reached: check the network · from 1 minute ago"); }));
  EXPECT_TRUE(row("player player1"));
  // On the boards page the Level row still reads what was kept.
  press("Back");
  EXPECT_EQ(value("board level"), "250 players · Player 1 leads");
  service.set_down(false);
}

TEST_F(RankingsScreenTest, TheCatalogFailingShowsTheProblemAndTryAgain) {
  service.set_fault("leaderboards/boards", {.raw_body = "nope"});
  open();
  ASSERT_TRUE(pump([&] { return row("again") != nullptr; }));
  EXPECT_EQ(keys(), (std::vector<std::string>{"compare rivals",
                                              "Quorlavine can't be reached: check the network",
                                              "again", "Back"}));
  EXPECT_EQ(at_cursor(), "again");
  service.clear_faults();
  press("Start");
  ASSERT_TRUE(boards_read());
}

TEST_F(RankingsScreenTest, FromSongSelectionItOpensOnThePackBoardAndLeavesBack) {
  open("Quorlavine Demo", "ScreenSelectMusic");
  EXPECT_EQ(screen()->showing(), rankings::RankingsScreen::Showing::Board);
  EXPECT_EQ(screen()->hint(), "↑ ↓ PLAYERS • ← → ANOTHER BOARD • START CHOOSE • BACK ALL BOARDS");
  ASSERT_TRUE(pump([&] { return row("columns") != nullptr; }));
  EXPECT_EQ(screen()->picked_board()->board, "pack");
  EXPECT_EQ(value("key"), "Quorlavine Demo");
  EXPECT_EQ(row("columns")->text, "2 players");
  EXPECT_EQ(screen()->heading().title, "PACK · QUORLAVINE DEMO");
  // Nobody here and not in credit mode: the rank row leads to the account page.
  EXPECT_EQ(value("you"), "link a profile on the Account screen");
  ASSERT_TRUE(move_to("key"));
  EXPECT_EQ(screen()->panel_shown().detail,
            "An official pack: its charts count toward the other boards too.\n5 songs  ·  12 Dance "
            "charts ranking here");
  press("Back");
  EXPECT_EQ(screen()->showing(), rankings::RankingsScreen::Showing::Boards);
  press("Back");
  EXPECT_TRUE(screen() == nullptr || screen()->leaving());
  EXPECT_FALSE(cx().rankings_back);
  EXPECT_FALSE(cx().rankings_pack);
  run_frames(120);
  EXPECT_EQ(top_screen(), "ScreenSelectMusic");
}

// The rank row of a player with no account opens the account page itself, whose rows offer
// to add a profile.
TEST_F(RankingsScreenTest, TheRankRowWithoutAnAccountOpensTheAccountPage) {
  open("Quorlavine Demo", "ScreenSelectMusic");
  ASSERT_TRUE(pump([&] { return row("you") != nullptr; }));
  ASSERT_TRUE(move_to("you"));
  press("Start");
  ASSERT_TRUE(run_until_screen("ScreenQuorlavine", 120));
  run_frames(2);
  EXPECT_EQ(at_cursor(), "add");
  EXPECT_EQ(value("add"), "sign in with your phone");
}

TEST_F(RankingsScreenTest, ARivalIsComparedChartByChartAndThePagesCloseWhereTheyOpened) {
  join({P1});
  ASSERT_TRUE(sign_in(P1, "anna"));
  open();
  ASSERT_TRUE(boards_read());
  ASSERT_EQ(at_cursor(), "board level");
  ASSERT_TRUE(move_to("compare rivals", "MenuUp"));
  press("Start");
  ASSERT_TRUE(screen()->comparing());
  EXPECT_EQ(screen()->heading().title, "COMPARE A RIVAL");
  ASSERT_TRUE(pump([&] { return row("compare rival") != nullptr; }));
  EXPECT_EQ(value("compare account"), "Anna");
  EXPECT_EQ(value("compare rival"), "bo");
  ASSERT_TRUE(move_to("compare open"));
  press("Start");
  ASSERT_TRUE(pump([&] { return row("compare chart c1") != nullptr; }));
  EXPECT_EQ(screen()->heading().title, "HEAD TO HEAD");
  // The names are the comparison's: each side's display name, else its username.
  EXPECT_EQ(value("anna vs bo"), "3 shared charts");
  EXPECT_EQ(value("EX charts led: left / right / tied"), "1 / 1 / 1");
  EXPECT_EQ(value("compare chart c1"), "bo +0.24 EX");
  EXPECT_EQ(value("compare chart c2"), "anna +0.10 EX");
  EXPECT_FALSE(row("compare chart c3"));  // a tie is not close to flipping
  // The closest first: c2, then c1. A chart's detail, its guidance, and back to its row.
  ASSERT_TRUE(move_to("compare chart c1"));
  press("Start");
  EXPECT_EQ(value("compare right itg"), "no ITG best");
  EXPECT_EQ(screen()->panel_shown().foot,
            "anna needs at least 99.01% EX to lead (gap + 0.01 percentage points). An equal score "
            "only ties.");
  EXPECT_TRUE(row("compare previous chart"));
  EXPECT_FALSE(row("compare next chart"));
  press("Back");
  EXPECT_EQ(at_cursor(), "compare chart c1");
  // All shared charts: the tie shows, with its page line.
  ASSERT_TRUE(move_to("compare mode", "MenuUp"));
  press("MenuRight");
  EXPECT_EQ(value("compare chart c3"), "EX tied");
  EXPECT_TRUE(row("Page 1 of 1 · 3 shared charts"));
  press("Back");  // to the picker
  EXPECT_EQ(screen()->heading().title, "COMPARE A RIVAL");
  press("Back");  // closed
  EXPECT_FALSE(screen()->comparing());
  EXPECT_EQ(at_cursor(), "compare rivals");
  EXPECT_EQ(screen()->heading().title, "EVERY BOARD");
}

TEST_F(RankingsScreenTest, WithoutATokenThePickerOnlySaysToSignIn) {
  open();
  ASSERT_TRUE(boards_read());
  ASSERT_TRUE(move_to("compare rivals", "MenuUp"));
  press("Start");
  EXPECT_EQ(keys(), (std::vector<std::string>{"compare back",
                                              "Sign in on the Account screen to compare rivals."}));
  EXPECT_EQ(row("compare back")->text, "‹  Back to rankings");
  press("Back");
  EXPECT_FALSE(screen()->comparing());
}

TEST_F(RankingsScreenTest, AwayFromHomeTheScreenLeavesAfterItsIdleTime) {
  open();
  ASSERT_TRUE(boards_read());
  EXPECT_EQ(screen()->idle_timeout(), 120);
  // At home it never times out.
  run_for(125);
  EXPECT_EQ(top_screen(), rankings::kRankingsScreen);
  // In pay mode a button keeps it up; 120 s after the last one it leaves for the title menu's
  // step.
  host.prefs.set("CoinMode", std::string("pay"));
  press("MenuDown");
  run_for(118);
  EXPECT_EQ(top_screen(), rankings::kRankingsScreen);
  press("MenuUp");
  run_for(118);
  EXPECT_EQ(top_screen(), rankings::kRankingsScreen);
  run_for(3);
  EXPECT_TRUE(screen() == nullptr || screen()->leaving());
  run_frames(120);
  // The title menu's step, which in pay mode is the arcade's join screen.
  EXPECT_EQ(top_screen(), "ScreenTitleJoin");
}

struct RankingsPortraitTest : RankingsScreenTest {
  RankingsPortraitTest() : RankingsScreenTest(kPortrait) {}
};

TEST_F(RankingsPortraitTest, UprightTheRowsLeaveOutTheChartsColumnButThePanelGivesIt) {
  open();
  ASSERT_TRUE(boards_read());
  ASSERT_TRUE(move_to("board ex"));
  press("Start");
  ASSERT_TRUE(pump([&] { return row("player player1") != nullptr; }));
  EXPECT_EQ(value("columns"), "Level  ·  EX total");
  EXPECT_EQ(value("player player1"), "Lv 12  ·  0.30");
  ASSERT_TRUE(move_to("player player1"));
  EXPECT_EQ(screen()->panel_shown().detail,
            "of 3 ranked players\nEX total: 0.30\nCharts: 40\nLevel 12  ·  NL");
}

}  // namespace
}  // namespace qlv::tests
