// The song flow over real rooms on 127.0.0.1: three whole games in this process (each a host
// with the system on it and its own session service) play a session of two songs. The picker's
// song selection picks for the room, the others follow it, everyone's gameplay says it is ready
// and loaded, sends its live scores and says it finished; the standings stay live until every
// device has finished, and a device lost mid-song leaves the room and the standings. The rules
// the flow decides by are tables below.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/load_steps.hpp"
#include "core/system.hpp"
#include "host/host.hpp"
#include "platform/gameplay.hpp"
#include "tests/network_wait.hpp"
#include "tests/player_numbers.hpp"
#include "tests/room_options.hpp"
#include "together/song_flow.hpp"

namespace qlv {
namespace {

// A discovery range of this process's own, apart from the other room tests' ranges.
unsigned short FlowDiscoveryBase() {
  return static_cast<unsigned short>(30012 + (getpid() % 1000) * 16);
}

// One game: a host, its session service offered, and the system on it, P1 joined in single.
struct FlowGame {
  explicit FlowGame(const std::string& name, double silent_ms) {
    host::HostMultiplayerOptions o = tests::LoopbackRoomOptions(FlowDiscoveryBase(), name);
    o.silent_ms = silent_ms;
    o.log = &host.log;
    o.song_checksum = [this](const std::string& song) { return host.song_checksum(song); };
    o.song_match = [this](const std::string& song, const std::string& checksum) {
      asked_checksum = checksum;
      return host::SongMatchOf(host.songs.find(song) != nullptr, host.song_checksum(song),
                               checksum);
    };
    host.multiplayer.set_options(o);
    host.enable_multiplayer(true);
    sys = std::make_unique<System>(host.services());
    app::RegisterLoadSteps(*sys);
    sys->load();
    host.game.join_player(P1);
    host.game.set_style("single");
  }
  Multiplayer& session() { return host.multiplayer; }
  const std::string& top() const { return host.screens.top_screen_name(); }
  // Song selection with the wheel on that song and P1's steps scripted well.
  void to_song_selection(const std::string& song, const std::string& judged) {
    std::string problem;
    if (std::optional<host::JudgmentScript> script = host::ParseJudgmentStream(judged, problem))
      host.scripting.script_judgments(P1, *script);
    host.scripting.preselect(song, "Medium");
    host.screens.set_new_screen("ScreenSelectMusic");
  }
  double board_score(const std::string& device) const {
    for (const MultiplayerStanding& s : host.multiplayer.GetScoreboard())
      if (s.Device == device) return s.Score;
    return -1;
  }

  host::Host host;
  std::unique_ptr<System> sys;
  bool running = true;         // false: this game went silent
  std::string asked_checksum;  // the room's checksum of its song, as this game was asked
};

// The devices of a board, in name order.
std::vector<std::string> DevicesOf(const std::vector<MultiplayerStanding>& board) {
  std::vector<std::string> out;
  for (const MultiplayerStanding& s : board) out.push_back(s.Device);
  std::sort(out.begin(), out.end());
  return out;
}

struct SongFlowRooms : ::testing::Test {
  std::vector<std::unique_ptr<FlowGame>> games;

  FlowGame& add(const std::string& name, double silent_ms = 10000) {
    games.push_back(std::make_unique<FlowGame>(name, silent_ms));
    return *games.back();
  }
  // A few frames of every game still running, and some real time for the network.
  bool run_until(const std::function<bool()>& done, double seconds = 10) {
    return tests::PumpUntil(
        [&] {
          for (int i = 0; i < 3; ++i)
            for (auto& g : games)
              if (g->running) g->host.frame();
        },
        done, seconds);
  }
  bool every(const std::function<bool(FlowGame&)>& holds) {
    return std::all_of(games.begin(), games.end(),
                       [&](const auto& g) { return !g->running || holds(*g); });
  }
  // Each game's screen and stage, for a failure's message.
  std::string described() {
    std::string out;
    for (auto& g : games) {
      const MultiplayerStage st = g->session().GetStage();
      out += g->session().GetDeviceName().value_or("") + ": " + g->top() + " " + st.Phase +
             (st.Go ? " go" : "") + " ready " + std::to_string(st.StageReady) + " loaded " +
             std::to_string(st.Ready) + "/" + std::to_string(st.Expected) + " (";
      for (const MultiplayerLobbyDevice& d : g->session().GetLobby().Devices)
        out += d.Name + " " + d.State + (d.StageReady ? " ready" : "") + ", ";
      out += "); ";
    }
    return out;
  }
  void give_up(FlowGame& g) {
    auto* playing = g.host.screens.top<PlayingScreen>();
    ASSERT_NE(playing, nullptr) << "not playing: " << g.top();
    playing->GiveUp();
  }
};

TEST_F(SongFlowRooms, ASessionOfThreeGamesPlaysTwoSongsWithLiveStandingsAndLosesADevice) {
  FlowGame& ann = add("Ann", 4000);  // hosts the room, which drops a device silent for 4 s
  FlowGame& bo = add("Bo");
  FlowGame& cy = add("Cy");
  ASSERT_TRUE(ann.session().Host("Ann"));
  for (FlowGame* g : {&bo, &cy}) {
    g->session().SetBrowsing(true);
    ASSERT_TRUE(run_until([&] { return g->session().GetFoundSessions().size() == 1; }));
    ASSERT_TRUE(g->session().JoinFound(g->session().GetFoundSessions()[0].Key));
    g->session().SetBrowsing(false);
  }
  ASSERT_TRUE(run_until([&] {
    return every([](FlowGame& g) { return g.session().GetLobby().Devices.size() == 3; });
  }));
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

  // Ann finishes first: her results show the live board until the others have finished.
  ASSERT_NO_FATAL_FAILURE(give_up(ann));
  ASSERT_TRUE(run_until([&] { return ann.top() == "ScreenEvaluationStage"; }));
  const double bo_live = ann.board_score("Bo");
  ASSERT_TRUE(run_until([&] { return ann.board_score("Bo") > bo_live; }))
      << "the standings stopped while Bo still plays";
  EXPECT_TRUE(ann.session().GetResults().empty());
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
  // Ann's results screen shows them in its standings pane.
  EXPECT_EQ(ann.top(), "ScreenEvaluationStage");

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
  ASSERT_NO_FATAL_FAILURE(give_up(ann));
  ASSERT_NO_FATAL_FAILURE(give_up(bo));
  ASSERT_TRUE(run_until([&] {
    return ann.session().GetResults().size() == 2 && bo.session().GetResults().size() == 2;
  }));
  EXPECT_EQ(DevicesOf(bo.session().GetResults()), (std::vector<std::string>{"Ann", "Bo"}));
}

TEST_F(SongFlowRooms, LeavingASongEarlyTellsTheRoomAndTheSongGoesOnWithoutTheDevice) {
  FlowGame& ann = add("Ann");
  FlowGame& bo = add("Bo");
  ASSERT_TRUE(ann.session().Host("Ann"));
  bo.session().SetBrowsing(true);
  ASSERT_TRUE(run_until([&] { return bo.session().GetFoundSessions().size() == 1; }));
  ASSERT_TRUE(bo.session().JoinFound(bo.session().GetFoundSessions()[0].Key));
  ASSERT_TRUE(run_until([&] { return ann.session().GetLobby().Devices.size() == 2; }));
  ann.to_song_selection("Quorlavine Demo/Night Drive", "W1 x400");
  bo.to_song_selection("Quorlavine Demo/Night Drive", "W1 x400");
  ASSERT_TRUE(
      run_until([&] { return every([](FlowGame& g) { return g.top() == "ScreenSelectMusic"; }); }));
  ann.host.input.press(P1, "Start");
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
