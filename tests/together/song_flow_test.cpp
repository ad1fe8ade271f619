// The song flow over real rooms on 127.0.0.1: three whole games in this process (each a host
// with the system on it and its own session service) play a session of two songs. The picker's
// song selection picks for the room, the others follow it, everyone's gameplay says it is ready
// and loaded, sends its live scores and says it finished; the standings stay live until every
// device has finished, and a device lost mid-song or leaving the room leaves the standings, on
// the gameplay screens and the results' panes as on the boards. Each runs in a room on this
// network and in an online room of the local test service. The rules the flow decides by are
// tables below.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/together/flow_games.hpp"
#include "together/song_flow.hpp"

namespace qlv {
namespace {

using tests::DevicesOf;
using tests::FlowGame;
using tests::PlayerOf;
using tests::RoomKind;

constexpr const char* kNightDrive = "Quorlavine Demo/Night Drive";

// Each test plays in a room on this network and again in an online room of the local service.
struct SongFlowRooms : tests::FlowRooms {};
INSTANTIATE_TEST_SUITE_P(Rooms, SongFlowRooms, testing::Values(RoomKind::Lan, RoomKind::Online),
                         tests::RoomKindName);

TEST_P(SongFlowRooms, ASessionOfThreeGamesPlaysTwoSongsWithLiveStandingsAndLosesADevice) {
  FlowGame& ann = add("Ann", 4000);  // the room drops a device silent for 4 s
  FlowGame& bo = add("Bo");
  FlowGame& cy = add("Cy");
  ASSERT_NO_FATAL_FAILURE(room_of());
  ann.session().SetPickMode(kPickTurns);

  // ---- The first song: Ann picks it.
  ann.to_song_selection("Quorlavine Demo/Night Drive", "W1 x400");
  bo.to_song_selection("Quorlavine Demo/Paper Lanterns", "W1 x200, W3 x200");
  cy.to_song_selection("Quorlavine Demo/Paper Lanterns", "W2 x400");
  ASSERT_TRUE(
      run_until([&] { return every([](FlowGame& g) { return g.top() == "ScreenSelectMusic"; }); }));
  // Every device told the room who plays on it; the picker's wheel reached the others.
  ASSERT_TRUE(run_until([&] {
    const MultiplayerLobby lobby = bo.session().GetLobby();
    return lobby.Devices.size() == 3 && !lobby.Devices[2].Players.empty() &&
           lobby.Devices[2].State == "select" && bo.session().GetPickerWheel().has_value();
  }));
  EXPECT_EQ(bo.session().GetPickerWheel()->Song, "Quorlavine Demo/Night Drive");
  // A device that does not pick chooses nothing of its own.
  bo.host.input.press(P1, "Start");
  for (int i = 0; i < 30; ++i) bo.host.frame();
  EXPECT_TRUE(bo.host.screens.next_screen_name().empty()) << "Bo chose a song of its own";
  EXPECT_EQ(bo.session().GetStage().Phase, "");

  ann.host.input.press(P1, "Start");
  ASSERT_TRUE(run_until([&] {
    return every([](FlowGame& g) { return g.top() == "ScreenGameplay"; });
  })) << ann.top()
      << " " << bo.top() << " " << cy.top();
  // The others play the room's song, not the one their wheels were on.
  EXPECT_EQ(std::string(cy.host.game.current_song()->dir), "Quorlavine Demo/Night Drive");
  // The room carries the picker's checksum of the song's file, and the others have that copy.
  const std::string night_drive = ann.host.song_checksum("Quorlavine Demo/Night Drive");
  EXPECT_EQ(night_drive.size(), 64u);
  EXPECT_EQ(cy.asked_checksum, night_drive);
  EXPECT_EQ(cy.session().GetStage().SongMatch, "found");
  // Ready, loaded, started: the first beat is set on the room's clock.
  ASSERT_TRUE(run_until([&] {
    return every([](FlowGame& g) { return g.session().GetStage().Phase == "started"; });
  })) << described();
  EXPECT_EQ(ann.session().GetStage().Expected, 3);
  EXPECT_GT(bo.session().GetSecondsUntilSong(), 0);
  // Every device's song waits for the room's first beat: a frame more on each, and each song
  // stands as far before its first beat as the room's start is away, so the first beats fall
  // together within what the clocks may be off (and a frame).
  for (auto& g : games) g->host.frame();
  for (auto& g : games) {
    const double until = g->session().GetSecondsUntilSong();
    ASSERT_GT(until, 0.5) << "the room started too soon to tell";
    const double slack = g->session().GetClockStatus().UncertaintyMs / 1000 + 0.1;
    EXPECT_NEAR(g->host.game.music_seconds(), -until, slack)
        << g->session().GetDeviceName().value_or("");
  }
  // The live scores travel: every device's board holds everyone, moving.
  ASSERT_TRUE(run_until([&] {
    return every([](FlowGame& g) {
      return g.board_score("Ann") > 0 && g.board_score("Bo") > 0 && g.board_score("Cy") > 0;
    });
  }));
  const double cy_before = ann.board_score("Cy");
  ASSERT_TRUE(run_until([&] { return ann.board_score("Cy") > cy_before; }));
  // Every game's gameplay screen shows everyone's standing, and another device's score moves
  // there as it plays.
  ASSERT_TRUE(run_until([&] {
    return every([](FlowGame& g) { return g.gameplay_standings().size() == 3; });
  })) << described();
  for (auto& g : games) EXPECT_EQ(g->gameplay_standings().count(PlayerOf("Cy")), 1u) << g->name();
  const std::string cy_shown = bo.gameplay_standings()[PlayerOf("Cy")];
  ASSERT_TRUE(run_until([&] { return bo.gameplay_standings()[PlayerOf("Cy")] != cy_shown; }))
      << "Bo's standings stood still while Cy played";

  // Ann finishes first: her results show the live board until the others have finished.
  ASSERT_NO_FATAL_FAILURE(give_up(ann));
  ASSERT_TRUE(run_until([&] { return ann.top() == "ScreenEvaluationStage"; }));
  const double bo_live = ann.board_score("Bo");
  ASSERT_TRUE(run_until([&] { return ann.board_score("Bo") > bo_live; }))
      << "the standings stopped while Bo still plays";
  EXPECT_TRUE(ann.session().GetResults().empty());
  // Ann's results pane shows the live standings meanwhile, Bo's score moving there.
  EXPECT_EQ(ann.results_heading(), "WAITING FOR RESULTS");
  const std::string bo_shown = ann.results_standings()[PlayerOf("Bo")];
  ASSERT_TRUE(run_until([&] { return ann.results_standings()[PlayerOf("Bo")] != bo_shown; }))
      << "the results' standings stood still while Bo played";
  ASSERT_NO_FATAL_FAILURE(give_up(bo));
  ASSERT_TRUE(run_until([&] { return bo.top() == "ScreenEvaluationStage"; }));
  for (int i = 0; i < 30; ++i) ann.host.frame();
  EXPECT_TRUE(ann.session().GetResults().empty()) << "results before Cy finished";
  ASSERT_NO_FATAL_FAILURE(give_up(cy));
  ASSERT_TRUE(run_until(
      [&] { return every([](FlowGame& g) { return g.session().GetResults().size() == 3; }); }));
  const std::vector<MultiplayerStanding> first = cy.session().GetResults();
  EXPECT_EQ(first[0].Rank, 1);
  EXPECT_TRUE(std::is_sorted(first.begin(), first.end(), [](const auto& a, const auto& b) {
    return a.Score > b.Score;
  })) << "best first";
  EXPECT_EQ(DevicesOf(first), (std::vector<std::string>{"Ann", "Bo", "Cy"}));
  // Every results screen shows them, final, in its standings pane.
  ASSERT_TRUE(run_until(
      [&] { return every([](FlowGame& g) { return g.results_heading() == "SESSION RESULTS"; }); }));
  for (auto& g : games) {
    const std::map<std::string, std::string> shown = g->results_standings();
    ASSERT_EQ(shown.size(), 3u) << g->name();
    for (const MultiplayerStanding& s : first) {
      char score[16];
      std::snprintf(score, sizeof score, "%.2f%%", s.Score);
      EXPECT_EQ(shown.at(PlayerOf(s.Device)), score) << g->name() << ": " << s.Device;
    }
  }

  // ---- The second song: the pick has passed to Bo, whose song selection picks it.
  ASSERT_TRUE(run_until([&] { return bo.session().CanPickSong(); }));
  EXPECT_FALSE(ann.session().CanPickSong());
  ann.to_song_selection("Quorlavine Demo/Night Drive", "W1 x400");
  bo.to_song_selection("Quorlavine Demo/Paper Lanterns", "W1 x400");
  cy.to_song_selection("Quorlavine Demo/Night Drive", "W3 x400");
  ASSERT_TRUE(
      run_until([&] { return every([](FlowGame& g) { return g.top() == "ScreenSelectMusic"; }); }));
  for (int i = 0; i < 10; ++i)
    for (auto& g : games) g->host.frame();
  bo.host.input.press(P1, "Start");
  ASSERT_TRUE(run_until([&] {
    return every([](FlowGame& g) { return g.session().GetStage().Phase == "started"; });
  })) << described();
  EXPECT_EQ(std::string(ann.host.game.current_song()->dir), "Quorlavine Demo/Paper Lanterns");
  ASSERT_TRUE(
      run_until([&] { return every([](FlowGame& g) { return g.board_score("Cy") > 0; }); }));

  // Cy's game is lost mid-song: the room drops it after its time-out, and the song ends once
  // the two left have finished.
  cy.running = false;
  ASSERT_TRUE(run_until([&] { return ann.session().GetLobby().Devices.size() == 2; }, 12));
  ASSERT_TRUE(run_until([&] { return ann.session().GetScoreboard().size() == 2; }));
  EXPECT_EQ(ann.board_score("Cy"), -1);
  ASSERT_TRUE(run_until([&] {
    return ann.gameplay_standings().size() == 2 && bo.gameplay_standings().size() == 2;
  })) << "Cy stayed on the standings";
  EXPECT_EQ(ann.gameplay_standings().count(PlayerOf("Cy")), 0u);
  ASSERT_NO_FATAL_FAILURE(give_up(ann));
  ASSERT_NO_FATAL_FAILURE(give_up(bo));
  ASSERT_TRUE(run_until([&] {
    return ann.session().GetResults().size() == 2 && bo.session().GetResults().size() == 2;
  }));
  EXPECT_EQ(DevicesOf(bo.session().GetResults()), (std::vector<std::string>{"Ann", "Bo"}));
}

TEST_P(SongFlowRooms, LeavingASongEarlyTellsTheRoomAndTheSongGoesOnWithoutTheDevice) {
  FlowGame& ann = add("Ann");
  FlowGame& bo = add("Bo");
  ASSERT_NO_FATAL_FAILURE(room_of());
  ASSERT_NO_FATAL_FAILURE(pick_song(ann, kNightDrive, {"W1 x400", "W1 x400"}));
  ASSERT_TRUE(run_until([&] {
    return every([](FlowGame& g) { return g.session().GetStage().Phase == "started"; });
  })) << described();
  // Bo backs out: the room hears Bo is out of the song, and Ann's results are not held for Bo.
  bo.host.screens.top<PlayingScreen>()->BackOut();
  ASSERT_TRUE(run_until([&] { return bo.top() == "ScreenSelectMusic"; }));
  ASSERT_NO_FATAL_FAILURE(give_up(ann));
  ASSERT_TRUE(run_until([&] { return !ann.session().GetResults().empty(); }));
  EXPECT_EQ(ann.session().GetResults().size(), 2u);
  EXPECT_TRUE(ann.session().GetLobby().Devices.size() == 2) << "Bo is still in the room";
}

TEST_P(SongFlowRooms, TwoGamesSeeEachOthersLiveScoresAndBothResultsEndFinal) {
  FlowGame& ann = add("Ann");
  FlowGame& bo = add("Bo");
  ASSERT_NO_FATAL_FAILURE(room_of());
  ASSERT_NO_FATAL_FAILURE(pick_song(ann, kNightDrive, {"W1 x400", "W3 x400"}));
  ASSERT_TRUE(run_until([&] {
    return every([](FlowGame& g) { return g.gameplay_standings().size() == 2; });
  })) << described();
  // Each shows the other's score as it moves.
  const std::string ann_shown = bo.gameplay_standings()[PlayerOf("Ann")];
  const std::string bo_shown = ann.gameplay_standings()[PlayerOf("Bo")];
  ASSERT_TRUE(run_until([&] {
    return bo.gameplay_standings()[PlayerOf("Ann")] != ann_shown &&
           ann.gameplay_standings()[PlayerOf("Bo")] != bo_shown;
  }));
  ASSERT_NO_FATAL_FAILURE(give_up(bo));
  ASSERT_NO_FATAL_FAILURE(give_up(ann));
  ASSERT_TRUE(run_until([&] {
    return every([](FlowGame& g) {
      return g.results_heading() == "SESSION RESULTS" && g.results_standings().size() == 2;
    });
  })) << described();
  // Ann's steps were all of the best judgment, Bo's not: Ann first on both.
  const std::vector<MultiplayerStanding> results = bo.session().GetResults();
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].Device, "Ann");
  EXPECT_GT(results[0].Score, results[1].Score);
  EXPECT_EQ(ann.results_standings(), bo.results_standings());
}

TEST_P(SongFlowRooms, AGameThatLeavesTheRoomMidSongIsDroppedFromEveryonesStandingsAtOnce) {
  FlowGame& ann = add("Ann", 60000);  // no time-out: only the leaving drops Cy
  FlowGame& bo = add("Bo");
  FlowGame& cy = add("Cy");
  ASSERT_NO_FATAL_FAILURE(room_of());
  ASSERT_NO_FATAL_FAILURE(pick_song(ann, kNightDrive, {"W2 x400", "W2 x400", "W2 x400"}));
  ASSERT_TRUE(run_until([&] {
    return every([](FlowGame& g) { return g.gameplay_standings().size() == 3; });
  })) << described();
  cy.session().Leave();
  ASSERT_TRUE(run_until([&] {
    return ann.gameplay_standings().size() == 2 && bo.gameplay_standings().size() == 2;
  })) << "Cy stayed on the standings";
  EXPECT_EQ(bo.gameplay_standings().count(PlayerOf("Cy")), 0u);
  // Cy's song goes on alone, with no standings over it.
  EXPECT_EQ(cy.top(), "ScreenGameplay");
  EXPECT_TRUE(cy.gameplay_standings().empty());
  ASSERT_NO_FATAL_FAILURE(give_up(ann));
  ASSERT_NO_FATAL_FAILURE(give_up(bo));
  ASSERT_TRUE(run_until([&] { return ann.session().GetResults().size() == 2; }));
  EXPECT_EQ(DevicesOf(ann.session().GetResults()), (std::vector<std::string>{"Ann", "Bo"}));
}

TEST(SongFlowRules, HowASongEndsForTheRoom) {
  struct Case {
    bool went_back, leader;
    together::SongEnd end;
  };
  const Case cases[] = {
      {false, false, together::SongEnd::Finished},
      {false, true, together::SongEnd::Finished},
      {true, true, together::SongEnd::Aborted},
      {true, false, together::SongEnd::LeftAlone},
  };
  for (const Case& c : cases)
    EXPECT_EQ(together::SongEndOf(c.went_back, c.leader), c.end)
        << "went back " << c.went_back << ", leader " << c.leader;
}

TEST(SongFlowRules, TheScreensOnTheWayToTheSong) {
  const std::pair<const char*, bool> cases[] = {
      {"ScreenPlayerOptions", true},
      {"ScreenPlayerOptions2", true},
      {"ScreenStageInformation", true},
      {"ScreenGameplay", true},
      {"ScreenGameplayShared", true},
      {"ScreenSelectMusic", false},
      {"ScreenQuorlavineRankings", false},
      {"ScreenTitleMenu", false},
      {"", false},
  };
  for (const auto& [screen, on_the_way] : cases)
    EXPECT_EQ(together::HeadsToSong(screen), on_the_way) << screen;
}

TEST(SongFlowRules, AScoreIsThePercentOfTheDancePointsAndNeverBelowZero) {
  struct Case {
    double percent_dp, ex;
    bool failed;
    double score, ex_sent;
  };
  const Case cases[] = {
      {0.9512, 93.2, false, 95.12, 93.2},
      {-0.05, -1, false, 0, 0},
      {0.4, 30, true, 40, 30},
      {1, 100, false, 100, 100},
  };
  for (const Case& c : cases) {
    PlayerStageStats stats;
    stats.percent_dp = c.percent_dp;
    stats.failed = c.failed;
    MultiplayerScore s;
    s.Player = {"Ann", 1};
    together::ScoreFrom(stats, c.ex, s);
    EXPECT_NEAR(s.Score, c.score, 1e-9) << c.percent_dp;
    EXPECT_NEAR(s.Ex.value_or(-1), c.ex_sent, 1e-9) << c.ex;
    EXPECT_EQ(s.Failed, c.failed);
    EXPECT_EQ(s.Player.Name, "Ann") << "the player is kept";
  }
}

}  // namespace
}  // namespace qlv
