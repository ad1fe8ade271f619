/*
 * Turns scripted taps into judgments, from the window arithmetic up to whole songs played by a
 * Host. JudgmentWindows maps an offset to a result and a bare result to an offset; Judge lays a
 * loaded chart out in time order, and judge_due takes the entry that due reports. In the tests
 * with a Host, players join and scripts are set before the song starts, and a listener on
 * "Judgment" gathers what is checked afterwards.
 */
#include "host/play/judge.hpp"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "host/host.hpp"
#include "tests/host/demo_play.hpp"

namespace qlv::host {
namespace {

constexpr std::array<bool, 5> kAll{true, true, true, true, true};
constexpr std::array<bool, 5> kNoDecentsNorWayOffs{true, true, true, false, false};

JudgmentWindows Windows(std::array<bool, 5> enabled) {
  // Each number is a window's outer edge in seconds, early or late. They rise from W1 to W5, so
  // the first that holds an offset is the tightest.
  return {{0.0225, 0.045, 0.09, 0.135, 0.18}, enabled};
}

TEST(JudgmentWindows, AnOffsetGoesToTheFirstWindowInForceThatHoldsIt) {
  struct Case {
    std::array<bool, 5> enabled;
    double offset;
    TapResult result;
  };
  // The sign does not count: -0.03 lies past 0.0225 and within 0.045, so W2. A window turned off
  // leaves its hits to the next wider one in force: 0.03 without W2 gives W3. With none left it is
  // a miss, even at 0.0.
  const Case cases[] = {
      {kAll, 0.0, TapResult::W1},
      {kAll, -0.03, TapResult::W2},
      {kAll, 0.09, TapResult::W3},  // on the edge: inside
      {kAll, 0.1, TapResult::W4},
      {kAll, -0.17, TapResult::W5},
      {kAll, 0.2, TapResult::Miss},
      {kNoDecentsNorWayOffs, 0.05, TapResult::W3},
      {kNoDecentsNorWayOffs, 0.1, TapResult::Miss},
      {kNoDecentsNorWayOffs, -0.17, TapResult::Miss},
      {{true, false, true, true, true}, 0.03, TapResult::W3},
      {{false, true, true, true, true}, 0.0, TapResult::W2},
      {{true, true, true, false, true}, 0.1, TapResult::W5},
      {{false, false, false, false, false}, 0.0, TapResult::Miss},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Windows(c.enabled).classify(c.offset), c.result) << c.offset;
}

TEST(JudgmentWindows, AResultAloneIsHitLateInTheMiddleOfItsWindow) {
  // The middle lies between the previous window's edge and its own, 0.0675 for W3. W1 and Miss
  // both give 0, so the offset alone cannot tell them apart.
  const JudgmentWindows w = Windows(kAll);
  EXPECT_DOUBLE_EQ(w.offset_of(TapResult::W1), 0);
  EXPECT_DOUBLE_EQ(w.offset_of(TapResult::W3), (0.045 + 0.09) / 2);
  EXPECT_DOUBLE_EQ(w.offset_of(TapResult::W5), (0.135 + 0.18) / 2);
  EXPECT_DOUBLE_EQ(w.offset_of(TapResult::Miss), 0);
}

TEST(JudgmentWindows, ThePreferencesScaleAndWidenEveryWindow) {
  Host host;
  ASSERT_TRUE(host.prefs.set("TimingWindowScale", Value(2.0)));
  ASSERT_TRUE(host.prefs.set("TimingWindowAdd", Value(0.001)));
  const JudgmentWindows w = WindowsOf(host.prefs, kNoDecentsNorWayOffs);
  // Scaling comes before adding: this is 0.046, where adding first would give 0.047.
  EXPECT_DOUBLE_EQ(w.seconds[0], 0.0225 * 2 + 0.001);
  EXPECT_DOUBLE_EQ(w.seconds[4], 0.18 * 2 + 0.001);
  EXPECT_EQ(w.enabled, kNoDecentsNorWayOffs);
}

// A tap, a jump, a hold and a mine; the hold ends after the mine.
Steps Chart() {
  // A note starts with its second, has its column third and ends with the second its hold lasts
  // to. The two notes at 2.0 are the jump, and one of them is the head of the hold.
  Steps s;
  s.notes = {{1.0, 4, 0, 1, 0},
             {2.0, 8, 1, 1, 0},
             {2.0, 8, 2, 2, 4.0},
             {3.0, 12, 3, 4, 0},
             {5.0, 20, 3, 1, 0}};
  return s;
}

TEST(Judge, LaysOutRowsHoldEndsAndMinesInTimeOrder) {
  const Steps chart = Chart();
  Judge judge(PlayerNumber::P1, {});
  judge.load(&chart, 4, false, Windows(kAll));
  using K = Judged::Kind;
  std::vector<std::pair<K, double>> laid;
  for (const Judged& j : judge.judged()) laid.push_back({j.kind, j.second});
  // The jump's two notes share one Row, and the hold adds a HoldEnd, placed by the second it ends
  // and not by its head.
  const std::vector<std::pair<K, double>> expected{
      {K::Row, 1.0}, {K::Row, 2.0}, {K::Mine, 3.0}, {K::HoldEnd, 4.0}, {K::Row, 5.0}};
  EXPECT_EQ(laid, expected);
  EXPECT_EQ(judge.judged()[1].count, 2u);  // the jump is judged once
  EXPECT_EQ(judge.last_second(), 5.0);
  EXPECT_EQ(judge.due(0.5), nullptr);

  // Of a shared field, a player judges only the columns of their own pad.
  judge.load(&chart, 4, true, Windows(kAll));
  EXPECT_EQ(judge.judged().size(), 2u);  // columns 0 and 1: the first tap and half the jump
}

TEST(Judge, TheScriptIsJudgedThroughThePlayersWindows) {
  const Steps chart = Chart();
  JudgmentScript script;
  // Each row uses up one tap entry, and the mine draws on its own list. A result without an offset
  // stands for the middle of its window: W4 gives 0.1125, beyond the 0.09 of W3, the widest in
  // force here, so a miss. W2 gives 0.03375 and stays W2.
  script.taps = {{TapResult::None, 0.1}, {TapResult::W4, std::nullopt}, {TapResult::W2, {}}};
  script.mines = {TapResult::HitMine};
  Judge judge(PlayerNumber::P2, script);
  judge.load(&chart, 4, false, Windows(kNoDecentsNorWayOffs));
  std::vector<JudgmentEvent> events;
  while (judge.due(10)) events.push_back(judge.judge_due());
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].player, PlayerNumber::P2);
  EXPECT_EQ(events[0].tap, TapResult::Miss);  // a Decent's offset, its window off
  EXPECT_EQ(events[0].offset, 0.1);
  EXPECT_EQ(events[1].tap, TapResult::Miss);  // a Decent alone: the same
  EXPECT_EQ(events[1].note_count, 2u);
  EXPECT_EQ(events[2].tap, TapResult::HitMine);
  EXPECT_EQ(events[3].hold, HoldResult::MissedHold);  // its head was missed
  EXPECT_EQ(events[4].tap, TapResult::W2);
  EXPECT_FALSE(events[4].early);
}

// Two players on one song, the same taps scripted for both; player 1 has the Decent and Way
// Off windows turned off.
TEST(Judge, APlayerWithWindowsOffNeverGetsThoseJudgmentsAndTheOtherStillDoes) {
  Host host;
  Subscription resolver =
      host.screens.set_step_resolver([](const std::string& e) -> std::optional<std::string> {
        static const std::map<std::string, std::string> answers{
            {"Branch.AfterSelectMusic", "ScreenGameplay"},
            {"Branch.AfterGameplay", "ScreenEvaluationStage"}};
        auto it = answers.find(e);
        if (it == answers.end()) return std::nullopt;
        return it->second;
      });
  host.game.join_player(PlayerNumber::P1);
  host.game.join_player(PlayerNumber::P2);
  ASSERT_TRUE(host.game.set_style("versus"));
  // The options are read, changed and written back, so player 1 keeps the other preferred
  // settings.
  PlayerOptions casual = host.game.player_options(PlayerNumber::P1, ModsLevel::Preferred);
  casual.timing_windows = kNoDecentsNorWayOffs;
  host.game.set_player_options(PlayerNumber::P1, ModsLevel::Preferred, casual);
  JudgmentScript script;
  // Player 2 gets W1, W4, W2, W5 and W3 from these, and a second W4 from the entry after. For
  // player 1 both W4 and the W5 become misses, hence the count of 3 below.
  for (double offset : {0.01, 0.1, -0.03, -0.16, 0.06})
    script.taps.push_back({TapResult::None, offset});
  script.taps.push_back({TapResult::W4, std::nullopt});
  for (PlayerNumber pn : kPlayers) host.scripting.script_judgments(pn, script);
  std::map<PlayerNumber, std::map<TapResult, int>> heard;
  Subscription judgments = host.messages.subscribe("Judgment", [&](const Value&) {
    const JudgmentEvent* e = host.messages.delivering_payload().as<JudgmentEvent>();
    // Events with a hold result are left out, so the counts are not mixed with holds. A result not
    // heard reads as 0 below, since operator[] creates it so.
    if (e && e->player && !e->hold) ++heard[*e->player][e->tap];
  });
  ASSERT_EQ(PlayDemoSong(host), "ScreenEvaluationStage");

  const PlayerStageStats& p1 = host.game.current_stage_stats(PlayerNumber::P1);
  const PlayerStageStats& p2 = host.game.current_stage_stats(PlayerNumber::P2);
  EXPECT_EQ(p1.tap_count(TapResult::W4), 0);
  EXPECT_EQ(p1.tap_count(TapResult::W5), 0);
  EXPECT_EQ(heard[PlayerNumber::P1][TapResult::W4], 0);
  EXPECT_EQ(heard[PlayerNumber::P1][TapResult::W5], 0);
  EXPECT_EQ(p1.tap_count(TapResult::Miss), 3);  // both Decents and the Way Off
  EXPECT_EQ(p2.tap_count(TapResult::W4), 2);
  EXPECT_EQ(p2.tap_count(TapResult::W5), 1);
  EXPECT_EQ(heard[PlayerNumber::P2][TapResult::W4], 2);
  EXPECT_EQ(p2.tap_count(TapResult::Miss), 0);
  for (TapResult r : {TapResult::W1, TapResult::W2, TapResult::W3})
    EXPECT_EQ(p1.tap_count(r), p2.tap_count(r)) << ShortName(r);
}

// The play writes its messages' tables over for later judgments, but never one a listener kept:
// every kept table still reads as the judgment it was heard as.
TEST(Judge, AJudgmentsParametersAListenerKeepsStayAsTheyWere) {
  Host host;
  host.game.join_player(PlayerNumber::P1);
  host.game.join_player(PlayerNumber::P2);
  ASSERT_TRUE(host.game.set_style("versus"));
  JudgmentScript script;
  // Every third entry is a miss, so a kept table that was written over by a later judgment can
  // show a different result.
  for (int i = 0; i < 200; ++i)
    script.taps.push_back({i % 3 ? TapResult::W1 : TapResult::Miss, std::nullopt});
  for (PlayerNumber pn : kPlayers) host.scripting.script_judgments(pn, script);
  std::vector<std::pair<Value, JudgmentEvent>> kept;
  int heard = 0;
  Subscription judgments = host.messages.subscribe("Judgment", [&](const Value& params) {
    const JudgmentEvent* e = host.messages.delivering_payload().as<JudgmentEvent>();
    ASSERT_NE(e, nullptr) << "the message carries the judge's event";
    // The event is copied as it stands at delivery, to compare with the table read after the song.
    // The tables not kept are free for the play to use again.
    if (++heard % 2) kept.emplace_back(params, *e);  // every other one kept
  });
  host.scripting.preselect("Quorlavine Demo/Night Drive", "Medium");
  host.screens.set_new_screen("ScreenSelectMusic");
  host.screens.set_new_screen("ScreenGameplay");
  for (int i = 0; i < 20 * 60; ++i) host.frame();
  // With few tables kept, the loop below would prove little; more than 20 takes at least 41
  // judgments heard.
  ASSERT_GT(kept.size(), 20u);
  for (const auto& [params, as_heard] : kept) {
    JudgmentEvent now;
    ASSERT_TRUE(ReadJudgment(params, now));
    EXPECT_EQ(now.player, as_heard.player);
    EXPECT_EQ(now.tap, as_heard.tap);
    EXPECT_EQ(now.offset, as_heard.offset);
    // The counts must agree before one of them is used to index both lists.
    ASSERT_EQ(now.note_count, as_heard.note_count);
    for (std::size_t i = 0; i < now.note_count; ++i)
      EXPECT_EQ(now.notes[i].column, as_heard.notes[i].column);
  }
}

}  // namespace
}  // namespace qlv::host
