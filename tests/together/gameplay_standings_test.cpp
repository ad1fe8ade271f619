#include "together/gameplay_standings.hpp"

#include <gtest/gtest.h>

#include "core/system.hpp"
#include "gameplay/hud.hpp"
#include "look/look.hpp"
#include "platform/multiplayer.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"
#include "tests/screen_harness.hpp"
#include "tests/together/standings_session.hpp"

namespace qlv::together {
namespace {

using tests::Standing;

struct WithGameplaySession {
  tests::StandingsSession session;
};

struct ThemeStandingsOnGameplay : WithGameplaySession, tests::ScreenTest {
  ThemeStandingsOnGameplay()
      : ScreenTest({.services = [this](tests::ServiceSwaps& s) { s.multiplayer = &session; }}) {}
  void Play() {
    session.stage.Phase = "selected";
    session.stage.Ready = 1;
    session.stage.Expected = 3;
    session.stage.ControllerName = "Cabinet";
    join_on_demo_chart({PlayerNumber::P1});
    host.screens.set_new_screen("ScreenGameplay");
    run_until_screen("ScreenGameplay", 300);
    run_frames(2);
  }
  const scene::Actor& Standings() { return find("Multiplayer/Standings"); }
  const scene::Text& Waiting() { return find<scene::Text>("Multiplayer/Waiting/Text"); }
  const scene::Text& Count() { return find<scene::Text>("Multiplayer/Waiting/Count"); }
  const scene::Actor& Row(int n) { return find("Multiplayer/Standings/Row" + std::to_string(n)); }
  const scene::Text& RowText(int n, const char* what) {
    return find<scene::Text>("Multiplayer/Standings/Row" + std::to_string(n) + "/" + what);
  }
  void Board(std::vector<MultiplayerStanding> board) {
    session.scoreboard = std::move(board);
    host.messages.broadcast(kMultiplayerScoreboardChanged);
    run_frames(1);
  }
  void Start() {
    session.stage.Phase = "started";
    session.seconds_until_song = 0;
    host.messages.broadcast(kMultiplayerStageStarted);
    run_frames(1);
  }
};

TEST_F(ThemeStandingsOnGameplay, WaitingThenCountingDownOnTheSharedClock) {
  Play();
  EXPECT_TRUE(Waiting().state().visible);
  EXPECT_NE(Waiting().text().find("Cabinet"), std::string::npos);  // whom the song waits for
  EXPECT_FALSE(Count().state().visible);
  session.stage.Phase = "started";
  struct Case {
    double seconds;
    const char* shown;  // nullptr: gone
  };
  for (const Case& c : {Case{2.01, "3"}, Case{2.0, "2"}, Case{0.21, "1"}, Case{0.2, nullptr}}) {
    session.seconds_until_song = c.seconds;
    run_for(0.06);
    const scene::Actor& panel = find("Multiplayer/Waiting");
    if (c.shown) {
      EXPECT_TRUE(panel.state().visible) << c.seconds;
      EXPECT_EQ(Count().text(), c.shown) << c.seconds;
      EXPECT_FALSE(Waiting().state().visible);
    } else {
      EXPECT_FALSE(panel.state().visible) << c.seconds;
    }
  }
  // Once the countdown has run out the panel ticks no more, whatever the clock says.
  session.seconds_until_song = 3;
  run_for(0.2);
  EXPECT_FALSE(find("Multiplayer/Waiting").state().visible);
  // Between 0.2 s and the first beat no standings show either.
  session.seconds_until_song = 0.1;
  Board({Standing(1, "Ada", 0, 90), Standing(2, "Bo", 1, 80)});
  EXPECT_FALSE(Standings().state().visible);
}

TEST_F(ThemeStandingsOnGameplay, EachPlayerKeepsTheirRowAsTheOrderChanges) {
  Play();
  Start();
  Board({Standing(1, "Ada", 0, 90)});
  EXPECT_FALSE(Standings().state().visible);  // alone there is nobody to race
  Board({Standing(1, "Ada", 0, 90), Standing(2, "Bo", 1, 80), Standing(3, "Cy", 2, 70)});
  ASSERT_TRUE(Standings().state().visible);
  EXPECT_EQ(RowText(1, "Name").text(), "Ada");
  EXPECT_EQ(RowText(2, "Name").text(), "Bo");
  const double first = Row(1).state().y, second = Row(2).state().y;
  EXPECT_LT(first, second);
  // Bo passes Ada: both keep their rows and slide to each other's place over 0.25 s.
  Board({Standing(1, "Bo", 1, 91), Standing(2, "Ada", 0, 90), Standing(3, "Cy", 2, 70)});
  EXPECT_EQ(RowText(2, "Name").text(), "Bo");
  EXPECT_GT(Row(2).state().y, first);  // still on its way
  run_for(0.3);
  EXPECT_DOUBLE_EQ(Row(2).state().y, first);
  EXPECT_DOUBLE_EQ(Row(1).state().y, second);
  // Cy leaves; a newcomer takes the lowest free row and shows there at once.
  Board({Standing(1, "Bo", 1, 91), Standing(2, "Ada", 0, 90)});
  EXPECT_FALSE(Row(3).state().visible);
  Board({Standing(1, "Bo", 1, 91), Standing(2, "Ada", 0, 90), Standing(3, "Di", 3, 60)});
  EXPECT_TRUE(Row(3).state().visible);
  EXPECT_EQ(RowText(3, "Name").text(), "Di");
  EXPECT_EQ(Row(3).queued_segments(), 0u);
  // Hidden (the session lost) and shown again: the same rows.
  session.in_stage = false;
  host.messages.broadcast(kMultiplayerStateChanged);
  run_frames(1);
  EXPECT_FALSE(Standings().state().visible);
  session.in_stage = true;
  Board({Standing(1, "Di", 3, 95), Standing(2, "Bo", 1, 91), Standing(3, "Ada", 0, 90)});
  EXPECT_EQ(RowText(1, "Name").text(), "Ada");
  EXPECT_EQ(RowText(2, "Name").text(), "Bo");
  EXPECT_EQ(RowText(3, "Name").text(), "Di");
  run_for(0.3);
  EXPECT_LT(Row(3).state().y, Row(2).state().y);  // Di leads now, from the same row object
  EXPECT_LT(Row(2).state().y, Row(1).state().y);
}

TEST_F(ThemeStandingsOnGameplay, SixteenRowsAtMostInTheServicesOrder) {
  Play();
  Start();
  std::vector<MultiplayerStanding> board;
  for (int i = 0; i < 17; ++i) board.push_back(Standing(i + 1, "P" + std::to_string(i), i, 90 - i));
  Board(board);
  for (int n = 1; n <= 16; ++n) EXPECT_TRUE(Row(n).state().visible) << n;
  for (int n = 1; n <= 16; ++n)
    EXPECT_EQ(RowText(n, "Name").text(), "P" + std::to_string(n - 1)) << n;
}

TEST_F(ThemeStandingsOnGameplay, ColoursOfTheLeaderTheFailedAndThisDevice) {
  Play();
  Start();
  MultiplayerStanding failed_first = Standing(1, "Ada", 0, 90);
  failed_first.Failed = true;
  failed_first.IsMe = true;
  failed_first.Ex = 88.5;
  Board({failed_first, Standing(2, "Bo", 1, 80)});
  auto colour = [](const scene::Actor& a) { return a.state().corners[0]; };
  EXPECT_EQ(colour(RowText(1, "Rank")), Look::Colors.Gold);
  EXPECT_EQ(colour(RowText(1, "Score")), Look::Colors.Gold);
  EXPECT_EQ(colour(RowText(1, "Name")), Look::Colors.Pink);
  EXPECT_EQ(colour(RowText(2, "Rank")), Look::Colors.Dim);
  EXPECT_EQ(colour(RowText(2, "Name")), Look::Colors.Text);
  EXPECT_TRUE(find("Multiplayer/Standings/Row1/Wash").state().visible);
  EXPECT_FALSE(find("Multiplayer/Standings/Row2/Wash").state().visible);
  EXPECT_EQ(RowText(1, "Score").text(), "90.00%");
  // The EX column shows only where the box is wide enough for it.
  const bool wide =
      Hud::Standings(Hud::ViewOf(sys)).x1 - Hud::Standings(Hud::ViewOf(sys)).x0 >= 230;
  EXPECT_EQ(RowText(1, "Ex").state().visible, wide);
  // The standings' bottom is reported for a money match's box to dock under.
  EXPECT_TRUE(Hud::StandingsBottom(sys).has_value());
}

TEST_F(ThemeStandingsOnGameplay, TheControllersLineWhenAnotherDeviceControlsTheStage) {
  session.leader = true;
  session.controller = false;  // a leader that does not control this stage
  Play();
  EXPECT_NE(Waiting().text().find("Cabinet"), std::string::npos);
  session.controller = true;
  run_for(0.06);
  EXPECT_EQ(Waiting().text().find("Cabinet"), std::string::npos);
}

}  // namespace
}  // namespace qlv::together
