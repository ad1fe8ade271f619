// What the host's gameplay screen leaves in the stage statistics as a stage ends: how long each
// player stayed alive, the songs they passed, and in a Battle who won and the tug's share, which
// the engine keeps answering until the next stage begins.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "host/host.hpp"
#include "tests/host/demo_play.hpp"
#include "tests/player_numbers.hpp"

namespace qlv::host {
namespace {

struct Outcome {
  const char* name;
  PlayMode mode;
  TapResult p1, p2;     // every tap of each side
  bool p1_fails;        // player 1's life empties in the song's middle
  StageResult result1;  // how the stage came out for player 1
  bool tug_kept;        // the tug's share is answered after the stage
};

// Two players on "Night Drive" (Medium), each side's taps scripted, played to the results.
void Play(Host& host, const Outcome& c) {
  static const std::map<std::string, std::string> answers{
      {"Branch.AfterSelectMusic", "ScreenGameplay"},
      {"Branch.AfterGameplay", "ScreenEvaluationStage"}};
  Subscription resolver =
      host.screens.set_step_resolver([](const std::string& e) -> std::optional<std::string> {
        auto it = answers.find(e);
        if (it == answers.end()) return std::nullopt;
        return it->second;
      });
  host.game.join_player(P1);
  host.game.join_player(P2);
  ASSERT_TRUE(host.game.set_style("versus"));
  host.game.set_play_mode(c.mode);
  for (PlayerNumber pn : kPlayers) {
    JudgmentScript script;
    for (int i = 0; i < 400; ++i) script.taps.push_back({pn == P1 ? c.p1 : c.p2, std::nullopt});
    host.scripting.script_judgments(pn, script);
  }
  if (c.p1_fails) host.scripting.fail_next_stage(P1);
  ASSERT_EQ(PlayDemoSong(host), "ScreenEvaluationStage");
}

TEST(StageOutcome, TheStatisticsTellWhoWonWhoSurvivedAndForHowLong) {
  const Outcome cases[] = {
      {"player 1 wins a Battle", PlayMode::Battle, TapResult::W1, TapResult::W3, false,
       StageResult::Win, true},
      {"player 2 wins a Rave", PlayMode::Rave, TapResult::W3, TapResult::W1, false,
       StageResult::Lose, true},
      {"a Battle's even tug is a draw", PlayMode::Battle, TapResult::W2, TapResult::W2, false,
       StageResult::Draw, true},
      {"outside a Battle nobody wins", PlayMode::Regular, TapResult::W1, TapResult::W1, true,
       StageResult::Draw, false},
  };
  for (const Outcome& c : cases) {
    SCOPED_TRACE(c.name);
    Host host;
    Play(host, c);
    if (HasFatalFailure()) return;
    const PlayerStageStats& p1 = host.game.current_stage_stats(P1);
    const PlayerStageStats& p2 = host.game.current_stage_stats(P2);
    EXPECT_EQ(p1.stage_result, c.result1);
    const StageResult result2 = c.result1 == StageResult::Win    ? StageResult::Lose
                                : c.result1 == StageResult::Lose ? StageResult::Win
                                                                 : StageResult::Draw;
    EXPECT_EQ(p2.stage_result, result2);
    const std::optional<double> tug = host.gameplay.tug_life_percent_p1();
    ASSERT_EQ(tug.has_value(), c.tug_kept);
    if (tug) {
      const double lead = *tug - 0.5;
      switch (c.result1) {
        case StageResult::Win:
          EXPECT_GT(lead, 0);
          break;
        case StageResult::Lose:
          EXPECT_LT(lead, 0);
          break;
        case StageResult::Draw:
          EXPECT_NEAR(lead, 0, 1e-9);
          break;
      }
    }
    // A player alive to the end passed the song and was alive the whole of its music.
    const double song = host.game.current_song()->music_length;
    EXPECT_EQ(p2.songs_passed, 1);
    EXPECT_GE(p2.alive_seconds, song - 0.5);
    EXPECT_EQ(p1.songs_passed, c.p1_fails ? 0 : 1);
    if (c.p1_fails) {
      EXPECT_GT(p1.alive_seconds, 0);
      EXPECT_LT(p1.alive_seconds, p2.alive_seconds - 10);
    } else {
      EXPECT_DOUBLE_EQ(p1.alive_seconds, p2.alive_seconds);
    }
  }
}

}  // namespace
}  // namespace qlv::host
