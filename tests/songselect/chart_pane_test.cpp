/*
 * Checks how a chart's pane gets its values, first through free functions fed hand-made boards,
 * then on the real screen. ReadBoard decides whether a board applies to the chart, and the record,
 * best and rank functions read the resulting view. The screen tests share a fixture that joins the
 * players, opens the screen and lets it run before they look up the panes.
 */
#include "songselect/chart_pane.hpp"

#include <gtest/gtest.h>

#include "core/system.hpp"
#include "host/host.hpp"
#include "host/screens/screen.hpp"
#include "look/load_steps.hpp"
#include "players/load_steps.hpp"
#include "scene/text.hpp"
#include "songselect/load_steps.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

// The display name comes first here but second in the entry itself, where the user name leads.
BoardEntry Entry(std::string display, std::string user, int score) {
  return BoardEntry{{std::move(user), std::move(display)}, score};
}

// Builds a view directly, without ReadBoard, so tests using it need no chart or matching hash.
BoardView Ready(BoardPane pane) {
  BoardView v;
  v.state = "ready";
  v.pane = std::move(pane);
  return v;
}

TEST(ChartPane, Tags) {
  EXPECT_EQ(Tag("kirasaki"), "KIRA");
  EXPECT_EQ(Tag("ab"), "AB");
  EXPECT_EQ(Tag(""), "");
  // Four whole characters of several bytes each.
  EXPECT_EQ(Tag("\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88\xE3\x81\x8A"),
            "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88");
  // Only the ASCII letters are raised to capitals; the two-byte ones stay as they are. The
  // exclamation mark is the fifth character and is cut.
  EXPECT_EQ(Tag("\xC3\xA9t\xC3\xA9s!"), "\xC3\xA9T\xC3\xA9S");
  // An empty display name falls back to the user name.
  EXPECT_EQ(EntryName(Entry("", "zoe_k", 1)), "zoe_k");
  EXPECT_EQ(EntryName(Entry("Zoe", "zoe_k", 1)), "Zoe");
}

TEST(ChartPane, TheBoardBelongsToTheChart) {
  Steps chart;
  chart.hash = "abc";
  ChartBoardState board;
  board.State = "ready";
  board.ChartHash = "abc";
  EXPECT_TRUE(ReadBoard(true, board, &chart).pane.has_value());
  EXPECT_FALSE(ReadBoard(false, board, &chart).pane.has_value());
  EXPECT_EQ(ReadBoard(false, board, &chart).state, "off");
  EXPECT_FALSE(ReadBoard(true, board, nullptr).pane.has_value());
  // The state is still ready here, so the hash alone must keep another chart's scores out of the
  // pane.
  board.ChartHash = "another chart";
  EXPECT_FALSE(ReadBoard(true, board, &chart).pane.has_value());
  board.ChartHash = "abc";
  board.State = "loading";
  const BoardView loading = ReadBoard(true, board, &chart);
  EXPECT_FALSE(loading.pane.has_value());
  // While loading, the rank is a placeholder text, unlike a ready board without a rank, which
  // gives no value.
  EXPECT_EQ(OnlineRank(loading, false), "\xE2\x80\xA6");
}

TEST(ChartPane, OnlineValuesOverTheLocalOnes) {
  BoardPane pane;
  // Scores are whole hundredths of a percent: 9950 stands for 99.5.
  pane.itg = {Entry("", "worldbest", 9950)};
  pane.ex = {Entry("Ex Hero", "exh", 9612)};
  pane.personal.itg_score = 9800;
  pane.personal.itg_rank = 12;
  const BoardView board = Ready(pane);
  AccountState account;
  account.Username = "lina";
  EXPECT_EQ(WorldRecord(board, false)->name, "WORL");
  EXPECT_DOUBLE_EQ(WorldRecord(board, false)->percent, 99.5);
  // Names pass through the same four-character tag, and a space counts as one of the four.
  EXPECT_EQ(WorldRecord(board, true)->name, "EX H");
  // A local best of 98.50% beats an online 98.00% under ITG scoring.
  EXPECT_FALSE(OnlineBest(board, false, 0.985, account).has_value());
  // The local record is a fraction while the online one is in percent: 0.975 is 97.5%, below the
  // online 98, so the online best is used.
  const auto online = OnlineBest(board, false, 0.975, account);
  ASSERT_TRUE(online.has_value());
  EXPECT_EQ(online->name, "LINA");
  EXPECT_DOUBLE_EQ(online->percent, 98);
  // Under EX scoring the online best stands whatever the local record (the ITG one where the
  // board has no EX value).
  EXPECT_TRUE(OnlineBest(board, true, 0.999, account).has_value());
  EXPECT_EQ(OnlineRank(board, false), "#12");
  // The board holds no EX rank, so the ITG rank is shown instead.
  EXPECT_EQ(OnlineRank(board, true), "#12");
  // A ready board without entries must give no value, not a zero score or rank.
  BoardPane empty;
  EXPECT_FALSE(WorldRecord(Ready(empty), false).has_value());
  EXPECT_FALSE(OnlineBest(Ready(empty), false, std::nullopt, account).has_value());
  EXPECT_FALSE(OnlineRank(Ready(empty), false).has_value());
}

TEST(ChartPane, StepCounts) {
  // The first flag wins over the second: with both false the result is a question mark, not the
  // empty text.
  EXPECT_EQ(CountText(false, false, 5), "?");
  EXPECT_EQ(CountText(true, false, 5), "");
  EXPECT_EQ(CountText(true, true, 212), "212");
  // A negative count is treated as unknown, while 0 is a real count and is printed.
  EXPECT_EQ(CountText(true, true, -1), "?");
  EXPECT_EQ(CountText(true, true, 0), "0");
}

struct PaneScreenTest : tests::ScreenTest {
  PaneScreenTest()
      : ScreenTest({.load_steps = [](System& sys) {
          RegisterLookLoadSteps(sys);
          RegisterPlayersLoadSteps(sys);
          RegisterSongselectLoadSteps(sys);
        }}) {}
  void SetUp() override {
    ScreenTest::SetUp();
    host.game.set_current_game("dance");
  }
  // The side's pane in the overlay's information column.
  scene::Frame* Pane(PlayerNumber pn) {
    // Looks in the top screen's overlay, so Open has to run first.
    return &tests::FindIn<scene::Frame>(
        *host.screens.top()->layer(ScreenLayer::Overlay),
        "InfoColumn/PaneDisplayMaster/PaneDisplay" + std::string(ShortName(pn)));
  }
  void Open(int players) {
    host.game.join_player(PlayerNumber::P1);
    if (players == 2) host.game.join_player(PlayerNumber::P2);
    // A failed ASSERT returns from Open only; the calling test still goes on.
    ASSERT_TRUE(host.game.set_style(players == 2 ? "versus" : "single"));
    host.screens.set_new_screen("ScreenSelectMusic");
    run_frames(60);
  }
  std::vector<std::string> Texts(scene::Frame& f) {
    std::vector<std::string> out;
    // Looks at direct children only; texts nested in inner frames are not collected.
    for (std::size_t i = 0; i < f.child_count(); ++i)
      if (auto* t = dynamic_cast<scene::Text*>(f.child_at(i))) out.push_back(t->text());
    return out;
  }
};

TEST_F(PaneScreenTest, OnePlayer) {
  Open(1);
  scene::Frame* p1 = Pane(PlayerNumber::P1);
  scene::Frame* p2 = Pane(PlayerNumber::P2);
  EXPECT_TRUE(p1->state().visible);
  // The second player's pane exists even when nobody plays that side; it is hidden, so the lookup
  // still succeeds.
  EXPECT_FALSE(p2->state().visible);
  const Steps* chart = host.game.current_steps(PlayerNumber::P1);
  ASSERT_NE(chart, nullptr);
  const std::vector<std::string> texts = Texts(*p1);
  // The taps, the records without scores, the meter.
  EXPECT_NE(std::find(texts.begin(), texts.end(),
                      std::to_string(static_cast<int>(chart->radar.taps_and_holds))),
            texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "----"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "??.??%"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), std::to_string(chart->meter)), texts.end());
}

TEST_F(PaneScreenTest, TwoPlayersStandSideBySide) {
  Open(2);
  scene::Frame* p1 = Pane(PlayerNumber::P1);
  scene::Frame* p2 = Pane(PlayerNumber::P2);
  EXPECT_TRUE(p1->state().visible);
  EXPECT_TRUE(p2->state().visible);
  EXPECT_LT(p1->state().x, p2->state().x);
  EXPECT_EQ(p1->state().y, p2->state().y);
}

TEST_F(PaneScreenTest, TwoPlayersStackedInPortrait) {
  // The shape must be set before Open, which builds the screen and runs its frames.
  host.display.set_size(640, 1138);
  Open(2);
  scene::Frame* p1 = Pane(PlayerNumber::P1);
  scene::Frame* p2 = Pane(PlayerNumber::P2);
  EXPECT_EQ(p1->state().x, p2->state().x);
  // Y grows downward, so the second player's pane stands below the first.
  EXPECT_GT(p2->state().y, p1->state().y);
}

}  // namespace
}  // namespace qlv
