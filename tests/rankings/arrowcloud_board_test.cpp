/*
 * Covers the ArrowCloud board from its plain functions up to the overlay on song selection. The
 * first tests turn modifiers and board states into values and words without a screen. The screen
 * tests swap in a client that answers from memory, so a test sets the board a player gets and
 * counts how often it is requested and read. They open the overlay with a command, press buttons
 * through a registered function and announce changes by broadcast, running a frame before looking
 * at the actors.
 */
#include <gtest/gtest.h>

#include "core/system.hpp"
#include "host/host.hpp"
#include "host/screens/screen.hpp"
#include "platform/input.hpp"
#include "platform/json.hpp"
#include "rankings/arrowcloud_board.hpp"
#include "scene/text.hpp"
#include "songselect/wheel_menu.hpp"
#include "tests/player_numbers.hpp"
#include "tests/results/last_song_client.hpp"
#include "tests/screen_harness.hpp"

namespace qlv::rankings {
namespace {

TEST(GrooveStatsOptions, TheFilterGoesAsItsDarknessAndEveryOtherMemberAsItIs) {
  struct Case {
    const char* filter;
    double darkness;
  };
  // A filter name outside the known ones, such as Murky, gives 0 just as Off does.
  for (const Case& c : {Case{"Darker", 75}, Case{"Off", 0}, Case{"Darkest", 95}, Case{"Dark", 50},
                        Case{"Murky", 0}}) {
    ActiveModifiers options;
    options.BackgroundFilter = c.filter;
    EXPECT_EQ(GrooveStatsOptionsOf(options).get("BackgroundFilter").as_number(), c.darkness)
        << c.filter;
  }
  ActiveModifiers options;
  options.HideLookahead = true;
  options.ShowExScore = true;
  const Json sent = ToJson(GrooveStatsOptionsOf(options));
  Json expected = ToJson(options);
  // The filter was left at its default, which goes out as 75, the number Darker has above.
  expected["BackgroundFilter"] = 75;
  // The bool goes out as a number, 3 for on and 0 for off, while ShowExScore keeps the form ToJson
  // gives it.
  expected["HideLookahead"] = 3;
  EXPECT_EQ(sent, expected);
  options.HideLookahead = false;
  EXPECT_EQ(GrooveStatsOptionsOf(options).get("HideLookahead").as_number(), 0);
}

// The total and the number of rows are separate, so a state can claim more players than it lists.
ArrowCloudBoardState Ready(int total, int rows) {
  ArrowCloudBoardState state;
  state.State = "ready";
  ArrowCloudBoardList list;
  list.Total = total;
  // The third row has no name, which the screen test later reads as a question mark in Name3.
  // Scores are in hundredths, so the first row's 9876 is shown as 98.76.
  for (int i = 0; i < rows; ++i)
    list.Rows.push_back({i + 1, i == 2 ? "" : "dancer" + std::to_string(i), 9876.0 - i,
                         "2026-12-2" + std::to_string(i % 10), i == 0, i == 1});
  state.Boards["HardEx"] = list;
  state.Boards["Itg"] = list;
  return state;
}

TEST(ArrowCloudWords, TheStatusLineAndTheRows) {
  struct Case {
    ArrowCloudBoardState state;
    std::size_t board;
    const char* status;
  };
  // Here `off` keeps the State it is built with, which reads as an unlinked profile. `odd` has one
  // row but a total of 3, and its line says 3 players: the count comes from Total, and an unknown
  // state is worded like a ready one.
  ArrowCloudBoardState loading, failed, off, odd = Ready(3, 1);
  loading.State = "loading";
  failed.State = "failed";
  odd.State = "stale";
  const Case cases[] = {
      {loading, 0, "Song \xC2\xB7 loading\xE2\x80\xA6"},
      {failed, 0, "Song \xC2\xB7 ArrowCloud didn't answer"},
      {off, 0, "Link this profile to ArrowCloud on the Account screen to see its boards"},
      {Ready(1, 1), 0, "Song \xC2\xB7 1 player"},
      {Ready(2, 2), 2, "Song \xC2\xB7 2 players"},
      {Ready(40, 40), 0, "Song \xC2\xB7 40 players"},
      {Ready(5, 5), 1, "Song \xC2\xB7 no ArrowCloud scores yet"},  // no EX board in it
      {odd, 0, "Song \xC2\xB7 3 players"},
  };
  for (const Case& c : cases) EXPECT_EQ(CloudStatus(c.state, c.board, "Song"), c.status);
  // The first flag wins when both are set. With neither, the last board is chosen, index 2.
  EXPECT_EQ(FirstCloudBoard(true, true), 0u);
  EXPECT_EQ(FirstCloudBoard(false, true), 1u);
  EXPECT_EQ(FirstCloudBoard(false, false), 2u);
  const ArrowCloudBoardRow row{12, "", 9876, "", false, false};
  EXPECT_EQ(CloudRank(row), "#12");
  EXPECT_EQ(CloudName(row), "?");
  EXPECT_EQ(CloudScore(row), "98.76");
}

struct CloudClient : tests::LastSongClient {
  ArrowCloudBoardState boards[2];
  int requests[2] = {0, 0};
  // Counted inside a const getter, hence mutable. An unchanged count shows that the overlay did
  // not draw again.
  mutable int reads = 0;
  void RequestArrowCloudBoard(PlayerNumber pn) override { ++requests[int(pn)]; }
  ArrowCloudBoardState GetArrowCloudBoard(PlayerNumber pn) const override {
    ++reads;
    return boards[int(pn)];
  }
};

// Kept in a base listed before ScreenTest, so the client is built before the harness that is
// handed its address and destroyed after it.
struct WithCloudClient {
  CloudClient client;
};

struct ArrowCloudOnSongSelection : WithCloudClient, tests::ScreenTest {
  ArrowCloudOnSongSelection()
      : ScreenTest({.services = [this](tests::ServiceSwaps& svc) { svc.quorlavine = &client; }}) {}
  void SetUp() override {
    ScreenTest::SetUp();
    join_on_demo_song({P1});
    run_until_screen("ScreenSelectMusic", 60);
    run_for(0.5);
  }
  void Open(const char* player) {
    Value params = Value::table();
    params.as_table().set("Player", Value(player));
    Overlay().playcommand("ShowArrowCloudBoard", params);
  }
  // True when the board took the press, which it does while open even for a button that means
  // nothing to it; false once it is closed.
  bool Press(const char* button) {
    ButtonEvent press;
    press.GameButton = button;
    press.PlayerNumber = P1;
    return sys.functions.call(fn::ArrowCloudBoardInput, InputEvent(press));
  }
  scene::Actor& Overlay() {
    scene::Actor* overlay = host.screens.top()->layer(ScreenLayer::Overlay);
    if (!overlay) tests::StopTest("song selection has no overlay", tests::CallSite::Here());
    return *overlay;
  }
  // Null when no such actor exists, which tells a row that was never made from one that is only
  // hidden.
  const scene::Actor* Board(const std::string& name = "") {
    const std::string path = name.empty() ? "ArrowCloudBoard" : "ArrowCloudBoard/" + name;
    return tests::FindOrNullIn<scene::Actor>(Overlay(), path);
  }
  // A missing actor and one that is not a Text both read as "(none)", since the cast gives null
  // for either.
  std::string Text(const std::string& name) {
    const auto* text = dynamic_cast<const scene::Text*>(Board(name));
    return text ? text->text() : "(none)";
  }
  // Looks at the actor's own flag only, so a row inside a hidden board can still count as shown.
  bool Shows(const std::string& name = "") {
    const scene::Actor* actor = Board(name);
    return actor && actor->state().visible;
  }
};

TEST_F(ArrowCloudOnSongSelection, TheBoardsOfTheChartWithThePlayerAndRivalsMarked) {
  client.boards[0] = Ready(40, 40);
  sys.player(P1).ActiveModifiers.ShowHardExScore = true;
  sys.player(P1).ActiveModifiers.ShowExScore = true;
  EXPECT_FALSE(Shows());
  Open("PlayerNumber_P1");
  EXPECT_TRUE(Shows());
  EXPECT_EQ(client.requests[0], 1);
  EXPECT_EQ(Text("Title"), "ARROWCLOUD  \xE2\x97\x80 H.EX \xE2\x96\xB6");
  EXPECT_NE(Text("Status").find("40 players"), std::string::npos);
  // Forty rows came, but the board has actors for fifteen.
  EXPECT_TRUE(Shows("Name15"));
  EXPECT_EQ(Board("Name16"), nullptr);
  EXPECT_EQ(Text("Rank1"), "#1");
  EXPECT_EQ(Text("Name3"), "?");
  EXPECT_EQ(Text("Score1"), "98.76");

  // Left from the first board is the third; Right from the third the first.
  EXPECT_TRUE(Press("MenuLeft"));
  EXPECT_EQ(Text("Title"), "ARROWCLOUD  \xE2\x97\x80 ITG \xE2\x96\xB6");
  EXPECT_TRUE(Press("Right"));
  EXPECT_EQ(Text("Title"), "ARROWCLOUD  \xE2\x97\x80 H.EX \xE2\x96\xB6");
  // Every first press is the board's, doing nothing where it means nothing.
  EXPECT_TRUE(Press("Up"));
  EXPECT_EQ(Text("Title"), "ARROWCLOUD  \xE2\x97\x80 H.EX \xE2\x96\xB6");

  // A change for the other player draws nothing; for this one it draws again.
  const int reads = client.reads;
  Value other = Value::table();
  other.as_table().set("Player", Value("PlayerNumber_P2"));
  sys.svc.messages.broadcast(kQuorlavineArrowCloudBoardChanged, other);
  host.frame();
  EXPECT_EQ(client.reads, reads);
  // Going from forty rows to two proves the redraw: Name3 had text before and must now be hidden.
  client.boards[0] = Ready(2, 2);
  Value mine = Value::table();
  mine.as_table().set("Player", Value("PlayerNumber_P1"));
  sys.svc.messages.broadcast(kQuorlavineArrowCloudBoardChanged, mine);
  host.frame();
  EXPECT_FALSE(Shows("Name3"));

  // Start closes it and the menu says it let go of the controls.
  sys.product.MoneyMatchMenuOpen = true;
  EXPECT_TRUE(Press("Start"));
  EXPECT_FALSE(Shows());
  // The flag was set by hand just before the press, so closing the board is what cleared it.
  EXPECT_FALSE(sys.product.MoneyMatchMenuOpen);
  EXPECT_FALSE(Press("Start"));
}

TEST_F(ArrowCloudOnSongSelection, UnlinkedOrUnansweredBoardsDrawNoRowsAndATapCloses) {
  client.boards[0].State = "failed";
  Open("PlayerNumber_P1");
  // No score option is set for this player, so the board opens on the last choice, ITG.
  EXPECT_EQ(Text("Title"), "ARROWCLOUD  \xE2\x97\x80 ITG \xE2\x96\xB6");
  EXPECT_NE(Text("Status").find("ArrowCloud didn't answer"), std::string::npos);
  EXPECT_FALSE(Shows("Rank1"));
  Value tap = Value::table();
  tap.as_table().set("X", Value(10.0));
  tap.as_table().set("Y", Value(10.0));
  sys.svc.messages.broadcast("TouchTap", tap);
  host.frame();
  EXPECT_FALSE(Shows());
  // Each opening asks again.
  Open("PlayerNumber_P1");
  EXPECT_EQ(client.requests[0], 2);
}

TEST_F(ArrowCloudOnSongSelection, TheScoreHookAnswersWithThePlayersOptions) {
  sys.player(P1).ActiveModifiers.BackgroundFilter = "Dark";
  const std::optional<Value> options = sys.functions.call(fn::GrooveStatsPlayerOptions, P1);
  ASSERT_TRUE(options);
  // 50 is the number for Dark in the first test, so the hook reads the modifiers of the player it
  // is passed.
  EXPECT_EQ(options->get("BackgroundFilter").as_number(), 50);
}

}  // namespace
}  // namespace qlv::rankings
