/*
 * Opens the evaluation screen with a session filled by the test and reads the standings block back
 * through actor paths. A test normally fills the session's scoreboard or results before Open(),
 * since the block is read after the frame that Open() runs. A later change is followed by a
 * kMultiplayerResults broadcast and one more frame before the texts are read again.
 */
#include "together/fallback/results_standings.hpp"

#include <gtest/gtest.h>

#include "core/system.hpp"
#include "platform/multiplayer.hpp"
#include "scene/frame.hpp"
#include "scene/text.hpp"
#include "tests/screen_harness.hpp"
#include "tests/together/standings_session.hpp"
#include "together/helpers.hpp"
#include "together/load_steps.hpp"

namespace qlv::together {
namespace {

using tests::Standing;

// The session sits in a base listed before ScreenTest because bases are built in order and before
// members. As a member of the fixture it would not exist yet while ScreenTest is being built.
struct WithResultsSession {
  tests::StandingsSession session;
};

struct PlainResultsOnScreen : WithResultsSession, tests::ScreenTest {
  PlainResultsOnScreen()
      : ScreenTest({.services = [this](tests::ServiceSwaps& s) { s.multiplayer = &session; }}) {}
  void Open() {
    UsePlainSessionGraphics(sys);
    session.stage.Phase = "finished";
    host.game.join_player(PlayerNumber::P1);
    ASSERT_TRUE(host.game.set_style("single"));
    host.scripting.preselect("Quorlavine Demo/Night Drive", "Medium");
    host.screens.set_new_screen("ScreenEvaluationStage");
    host.frame();
  }
  const scene::Actor& Block() { return find("ResultsOverlay/Multiplayer/Standings"); }
  const scene::Text& Heading() {
    return find<scene::Text>("ResultsOverlay/Multiplayer/Standings/Heading");
  }
  const scene::Actor& Entry(int n) {
    return find("ResultsOverlay/Multiplayer/Standings/Entry" + std::to_string(n));
  }
  const scene::Text& EntryText(int n, const char* what) {
    return find<scene::Text>("ResultsOverlay/Multiplayer/Standings/Entry" + std::to_string(n) +
                             "/" + what);
  }
};

// The sixteen entries are found even with no standings: they are hidden, not absent.
TEST_F(PlainResultsOnScreen, AnEmptyBoardShowsNothing) {
  Open();
  EXPECT_FALSE(find("ResultsOverlay/Multiplayer/Standings/Backdrop").state().visible);
  EXPECT_FALSE(Heading().state().visible);
  for (int n = 1; n <= 16; ++n) EXPECT_FALSE(Entry(n).state().visible);
}

TEST_F(PlainResultsOnScreen, TheLiveBoardGivesWayToTheFinalResults) {
  session.scoreboard = {Standing(1, "Ada", 0, 50), Standing(2, "Bo", 1, 40)};
  Open();
  EXPECT_EQ(Heading().text(), "Waiting for results");
  EXPECT_EQ(EntryText(1, "Name").text(), "Ada");
  // The third entry has an empty name, so it is shown by its device and player as "Device 2 P2".
  session.results = {Standing(1, "Bo", 1, 95), Standing(2, "Ada", 0, 90),
                     Standing(3, "", 2, 80, 2)};
  host.messages.broadcast(kMultiplayerResults);
  host.frame();
  EXPECT_EQ(Heading().text(), "Session results");
  EXPECT_EQ(EntryText(1, "Name").text(), "Bo");
  EXPECT_EQ(EntryText(3, "Name").text(), "Device 2 P2");
  EXPECT_EQ(EntryText(1, "Score").text(), "95.00%");
  EXPECT_TRUE(Entry(3).state().visible);
  EXPECT_FALSE(Entry(4).state().visible);
}

TEST_F(PlainResultsOnScreen, ColoursMarkTheFailedThisDeviceAndTheLeader) {
  // This entry is failed, this device's own and the leader at once, to show which colour wins.
  // Failed beats own for the name and score, while the rank keeps the leader's colour.
  MultiplayerStanding failed_leader = Standing(1, "Ada", 0, 90);
  failed_leader.Failed = true;
  failed_leader.IsMe = true;
  MultiplayerStanding me = Standing(2, "Bo", 1, 80);
  me.IsMe = true;
  session.results = {failed_leader, me, Standing(3, "Cy", 2, 70)};
  Open();
  // The first corner stands for the colour of the whole actor.
  auto colour = [](const scene::Actor& a) { return a.state().corners[0]; };
  const FunctionRegistry& f = sys.functions;
  EXPECT_EQ(colour(EntryText(1, "Rank")), LeaderColor(f));
  EXPECT_EQ(colour(EntryText(1, "Name")), WarningColor(f));
  EXPECT_EQ(colour(EntryText(1, "Score")), WarningColor(f));
  EXPECT_EQ(colour(EntryText(2, "Name")), AccentColor(f));
  EXPECT_EQ(colour(EntryText(3, "Name")), (Color{1, 1, 1, 1}));
}

TEST_F(PlainResultsOnScreen, SixteenEntriesInFourColumnsAndNoMore) {
  // One standing more than the block has places for; the seventeenth must not disturb the layout.
  for (int i = 0; i < 17; ++i)
    session.results.push_back(Standing(i + 1, "P" + std::to_string(i), i, 90 - i));
  Open();
  EXPECT_TRUE(Heading().state().visible);
  for (int n = 1; n <= 16; ++n) EXPECT_TRUE(Entry(n).state().visible) << n;
  // Columns fill top to bottom, then left to right, the block's last row 24 above the bottom.
  EXPECT_DOUBLE_EQ(Entry(1).state().x, Entry(4).state().x);
  // Entries 1 to 4 share the first column, so 5 starts the next one to the right.
  EXPECT_LT(Entry(4).state().x, Entry(5).state().x);
  EXPECT_DOUBLE_EQ(Entry(4).state().y, 480 - 24 - 10);
}

}  // namespace
}  // namespace qlv::together
