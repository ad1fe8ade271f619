/*
 * Tests the multiplayer standings pane, from its row arithmetic and name rule up to the pane on a
 * real evaluation screen. The screen tests swap the multiplayer service for a fake whose lists
 * they fill by hand. A live scoreboard is shown first; filling the final results and broadcasting
 * the results message then turns the same pane over to them. Because the fake is read by the
 * screen, it has to exist before the screen harness is constructed.
 */
#include "results/standings_pane.hpp"

#include <gtest/gtest.h>

#include "core/system.hpp"
#include "gameplay/aids/aids_shape.hpp"
#include "look/look.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"
#include "tests/screen_harness.hpp"

namespace qlv::Results {
namespace {

// A session with no network behind it: the tests write to the public lists and the getters hand
// out copies. Everything else answers with fixed or empty values.
struct FakeSession : Multiplayer {
  std::vector<MultiplayerStanding> results, scoreboard;
  bool active = true;
  std::string GetLastError() const override { return {}; }
  bool IsActive() const override { return active; }
  void Leave() override {}
  // The state is the same before and after the results arrive, so the pane's change of heading in
  // the test below cannot come from this value.
  std::string GetState() const override { return "results"; }
  MultiplayerStage GetStage() const override { return {}; }
  MultiplayerLobby GetLobby() const override { return {}; }
  std::vector<MultiplayerStanding> GetResults() const override { return results; }
  std::vector<MultiplayerStanding> GetScoreboard() const override { return scoreboard; }
};

MultiplayerStanding Entry(int rank, std::string name, double score) {
  MultiplayerStanding e;
  e.Rank = rank;
  e.Name = std::move(name);
  e.Score = score;
  return e;
}

// Nine rows of 20 fill 180 units, and from then on the rows share that room: 180 / 12 = 15 and 180
// / 16 = 11.25. The zoom is the height over 22 but at most 0.9, which is why 20 / 22, about 0.91,
// gives 0.9.
TEST(StandingsPane, RowsShareTheirRoomPastNine) {
  struct Case {
    std::size_t count;
    double height, zoom;
  };
  for (const Case& c :
       {Case{5, 20, 0.9}, Case{9, 20, 0.9}, Case{12, 15, 15.0 / 22}, Case{16, 11.25, 11.25 / 22}}) {
    const StandingRows r = StandingRowsFor(c.count);
    EXPECT_DOUBLE_EQ(r.height, c.height) << c.count;
    EXPECT_DOUBLE_EQ(r.zoom, c.zoom) << c.count;
  }
}

// The pair is the name and a suffix. A name wins even though the device is still set, and then the
// suffix is empty; without a slot a nameless entry keeps a single space as its suffix.
TEST(StandingsPane, ANamelessEntryGoesByItsDeviceAndSlot) {
  MultiplayerStanding e = Entry(1, "", 90);
  e.Device = "Cabinet";
  e.Slot = 2;
  EXPECT_EQ(MultiplayerPlayerName(e), (std::pair<std::string, std::string>{"Cabinet", " P2"}));
  e.Slot.reset();
  EXPECT_EQ(MultiplayerPlayerName(e), (std::pair<std::string, std::string>{"Cabinet", " "}));
  e.Name = "Ada";
  EXPECT_EQ(MultiplayerPlayerName(e), (std::pair<std::string, std::string>{"Ada", ""}));
}

// A base of its own, listed before ScreenTest, because bases are constructed in that order. As a
// plain member of the fixture the session would be constructed only after ScreenTest's constructor
// had been given the callback that takes its address.
struct WithSession {
  FakeSession session;
};

struct StandingsOnScreen : WithSession, tests::ScreenTest {
  StandingsOnScreen()
      : ScreenTest({.services = [this](tests::ServiceSwaps& svc) { svc.multiplayer = &session; }}) {
  }
  // Fill the scoreboard before calling this, since the screen is made and run for one frame here.
  void Open() {
    sys.functions.define(fn::Together::InMultiplayerSession, [] { return true; });
    host.game.join_player(PlayerNumber::P1);
    ASSERT_TRUE(host.game.set_style("single"));
    host.scripting.preselect("Quorlavine Demo/Night Drive", "Medium");
    host.screens.set_new_screen("ScreenEvaluationStage");
    host.frame();
  }
  // Rows count from 1, so row 2 shows index 1 of the list.
  const scene::Text& At(int row, const char* what) {
    return find<scene::Text>("Panes/Pane8_SideP2/Row" + std::to_string(row) + "/" + what);
  }
  Color Of(const scene::Actor& a) { return a.state().corners[0]; }
};

TEST_F(StandingsOnScreen, LiveThenFinalWithTheWinnerInGoldAndThisDevicesPlayersMarked) {
  for (int i = 1; i <= 5; ++i)
    session.scoreboard.push_back(Entry(i, "P" + std::to_string(i), 90 - i));
  session.scoreboard[1].IsMe = true;
  session.scoreboard[2].Failed = true;
  session.scoreboard[3].Ex = 81.5;
  Open();
  const auto& heading = find<scene::Text>("Panes/Pane8_SideP2/Heading");
  EXPECT_EQ(heading.text(), "WAITING FOR RESULTS");
  EXPECT_EQ(Of(heading), Look::Colors.Dim);
  EXPECT_EQ(At(1, "Score").text(), "89.00%");
  EXPECT_EQ(Of(At(1, "Score")), Look::Colors.Gold);
  EXPECT_EQ(Of(At(3, "Name")), Look::Colors.Pink);
  EXPECT_EQ(Of(At(3, "Score")), Look::Colors.Pink);
  EXPECT_FALSE(At(1, "Ex").state().visible);
  EXPECT_EQ(At(4, "Ex").text(), "EX 81.50");
  EXPECT_TRUE(find("Panes/Pane8_SideP2/Row2/Band").state().visible);
  EXPECT_FALSE(find("Panes/Pane8_SideP2/Row1/Band").state().visible);
  EXPECT_FALSE(find("Panes/Pane8_SideP2/Row6").state().visible);
  // The results arrive: seventeen of them, sixteen shown, two first places.
  for (int i = 1; i <= 17; ++i) session.results.push_back(Entry(i == 2 ? 1 : i, "R", 50));
  // The heading was looked up before this broadcast and is read again after it, so the pane has to
  // change its texts in place. Row 2 turns gold because its entry has rank 1: the colour goes by
  // rank, not by row.
  sys.svc.messages.broadcast(kMultiplayerResults, Value());
  host.frame();
  EXPECT_EQ(heading.text(), "SESSION RESULTS");
  EXPECT_EQ(Of(heading), Look::Colors.Cyan);
  EXPECT_EQ(Of(At(2, "Rank")), Look::Colors.Gold);
  EXPECT_DOUBLE_EQ(At(16, "Score").state().zoom_x, 11.25 / 22);
  EXPECT_TRUE(find("Panes/Pane8_SideP2/Row16").state().visible);
  // The one player's other half opens on the standings.
  EXPECT_TRUE(find("Panes/Pane8_SideP2").state().visible);
}

// Open is not used here, as it would define the session function to return true.
TEST_F(StandingsOnScreen, NoPaneEightWhenNotPlayingTogether) {
  session.active = false;
  host.game.join_player(PlayerNumber::P1);
  ASSERT_TRUE(host.game.set_style("single"));
  host.screens.set_new_screen("ScreenEvaluationStage");
  host.frame();
  EXPECT_FALSE(has("Panes/Pane8_SideP1"));
  EXPECT_FALSE(has("Panes/Pane8_SideP2"));
}

}  // namespace
}  // namespace qlv::Results
