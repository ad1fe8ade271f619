// The routine style on the gameplay screen: the master player's speed and mini for both, the
// players' judgments and combos apart on the shared field, the routine's own statistics and its
// white count.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/system.hpp"
#include "gameplay/combo.hpp"
#include "gameplay/gameplay_layers.hpp"
#include "gameplay/judgment_graphic.hpp"
#include "gameplay/plate.hpp"
#include "gameplay/stage_trackers.hpp"
#include "host/host.hpp"
#include "host/screens/routine_play.hpp"
#include "host/songs/high_scores.hpp"
#include "look/look.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

// Both sides joined (the first joined is the master player), the style, and the demo's "Paper
// Lanterns" routine chart chosen on song selection.
struct Rig : tests::ScreenHarness {
  // The order of the two joins decides who is the master player, and the style is set once both
  // are in. The chart is preselected before song selection opens. The style is checked with EXPECT
  // because gtest's ASSERT returns from the function, which a constructor does not allow.
  explicit Rig(PlayerNumber master = P1, const char* style = "routine") {
    load();
    host.game.join_player(master);
    host.game.join_player(master == P1 ? P2 : P1);
    EXPECT_TRUE(host.game.set_style(style));
    host.scripting.preselect("Quorlavine Demo/Paper Lanterns", "Medium");
    host.screens.set_new_screen("ScreenSelectMusic");
  }
  // Plays the chosen chart on the routine's screen to its end; whether it ended.
  bool Play() {
    sys.global().GameplayReloadCheck = false;
    host.screens.set_new_screen("ScreenGameplayShared");
    run_until(
        "the routine to end", [&] { return top_screen() != "ScreenGameplayShared"; }, 200 * 60);
    // Asked again after the wait, so the caller learns whether the screen really gave way before
    // it reads any results.
    return top_screen() != "ScreenGameplayShared";
  }
};

TEST(Routine, TheMasterPlayersSpeedAndMiniGoToBothAsOneCommandPlayer2First) {
  struct Case {
    PlayerNumber master;
    char kind;
    double speed;
    const char* mini;
    const char* command;
  };
  const std::vector<Case> cases{
      {P1, 'M', 450, "25%", "mod,m450;mod,25% mini"},
      {P2, 'X', 1.5, "0%", "mod,1.50x;mod,0% mini"},
      {P1, 'C', 600, "50%", "mod,c600;mod,50% mini"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Rig rig(c.master);
    host::Host& host = rig.host;
    System& sys = rig.sys;
    const PlayerNumber other = c.master == P1 ? P2 : P1;
    // The command is put together from two places: its kind comes from the master's options at the
    // song level, its number and mini from the master's chosen modifiers. For M, 450 and "25%"
    // that gives "mod,m450;mod,25% mini".
    PlayerOptions song = host.game.player_options(c.master, ModsLevel::Song);
    song.speed_type = c.kind;
    host.game.set_player_options(c.master, ModsLevel::Song, song);
    sys.player(c.master).ActiveModifiers.SpeedMod = c.speed;
    sys.player(c.master).ActiveModifiers.Mini = c.mini;
    sys.player(other).ActiveModifiers.SpeedMod = 999;  // the other player's own is not used
    EXPECT_EQ(RoutineSpeedCommand(c.kind, c.speed, c.mini), c.command);
    GameplayFlags flags;
    ApplyStartOfStageRules(sys, flags);
    const auto& applied = host.game.applied_commands();
    // Guards the index size() - 2 below: the size is unsigned, so with fewer than two commands the
    // subtraction would wrap to a huge number.
    ASSERT_GE(applied.size(), 2u);
    // Player 2 comes before player 1 whichever of them is the master, as the second case shows
    // with player 2 in that place.
    EXPECT_EQ(applied[applied.size() - 2].pn, P2);
    EXPECT_EQ(applied[applied.size() - 2].command, c.command);
    EXPECT_EQ(applied.back().pn, P1);
    EXPECT_EQ(applied.back().command, c.command);
    for (PlayerNumber pn : {P1, P2}) {
      const PlayerOptions& o = host.game.player_options(pn, ModsLevel::Song);
      EXPECT_EQ(o.speed_type, c.kind);
      EXPECT_DOUBLE_EQ(o.speed, c.speed);
      // The option holds a fraction and the text a percentage. std::stod reads "25%" as 25 and
      // stops at the percent sign.
      EXPECT_DOUBLE_EQ(o.amount("Mini") * 100, std::stod(c.mini));
    }
  }
}

TEST(Routine, OtherStylesKeepEachPlayersOwnSpeed) {
  Rig rig(P1, "versus");
  GameplayFlags flags;
  ApplyStartOfStageRules(rig.sys, flags);
  // In versus the rules send no speed command to either player, and there are no statistics for a
  // routine.
  EXPECT_TRUE(rig.host.game.applied_commands().empty());
  EXPECT_EQ(rig.host.game.routine_stage_stats(), nullptr);
}

TEST(Routine, JudgmentsAndCombosStandApartInThePlayersColours) {
  struct Case {
    const char* style;
    PlayerNumber pn;
    double judgment_y;
    Color tint;
    double combo_x, combo_y;
    Color combo_white;
  };
  const Color white{1, 1, 1, 1};
  // In the routine style both players share one field, so player 2's judgment stands 50 lower than
  // player 1's and the combos stand 120 to either side. In versus the pieces keep their own centre
  // and stay white.
  const std::vector<Case> cases{
      {"routine", P1, 10, Look::Rgb(0x00aeef), -120, -20, Look::Rgb(0xADD8E6)},
      {"routine", P2, 60, Look::Rgb(0xed1c24), 120, -20, Look::Rgb(0xFFC0CB)},
      {"versus", P1, 0, white, 0, 0, white},
      {"versus", P2, 0, white, 0, 0, white},
  };
  Rig rig;
  host::Host& host = rig.host;
  System& sys = rig.sys;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.style) + " " + std::string(ShortName(c.pn)));
    // The style is switched before the pieces are built, so one rig can serve the four cases.
    ASSERT_TRUE(host.game.set_style(c.style));
    std::unique_ptr<scene::Frame> judgment = PlayerJudgment(sys, c.pn);
    scene::Actor* sprite = judgment->child("JudgmentWithOffsets");
    ASSERT_NE(sprite, nullptr);
    EXPECT_DOUBLE_EQ(sprite->state().y, c.judgment_y);
    EXPECT_EQ(sprite->state().corners[0], c.tint);
    std::unique_ptr<scene::Frame> combo = PlayerCombo(sys, c.pn);
    scene::Actor* number = combo->child("Number");
    ASSERT_NE(number, nullptr);
    EXPECT_DOUBLE_EQ(number->state().x, c.combo_x);
    EXPECT_DOUBLE_EQ(number->state().y, c.combo_y);
    Value params = Value::table();
    params.as_table().set("Player", std::string(EngineName(c.pn)));
    params.as_table().set("Combo", 50);
    // The number takes its colour when the combo arrives, so the message has to be played before
    // the corner is compared.
    combo->playcommand("Combo", params);
    EXPECT_EQ(number->state().corners[0], c.combo_white);
  }
}

// The rows of steps (taps and hold heads on one beat) and the holds of one player's part.
struct Part {
  int rows = 0, holds = 0;
};
Part PartOf(const Steps& steps, PlayerNumber pn) {
  // The set keeps each time once, so a jump of two notes at the same second is one row, as it is
  // one judgment in the game.
  std::set<double> rows;
  Part part;
  for (const Steps::Note& n : steps.notes) {
    // Skips the notes that belong to the other player's columns of the eight, and those of type 4,
    // which count neither as a row nor as a hold.
    if (host::RoutineOwner(n.column, 8) != pn || n.type == 4) continue;
    rows.insert(n.second);
    // A hold adds to both numbers: its head is part of a row, and the hold itself is judged
    // separately.
    if (n.type == 2 || n.type == 3) ++part.holds;
  }
  part.rows = static_cast<int>(rows.size());
  return part;
}

host::JudgmentScript Taps(std::vector<std::pair<host::JudgmentScript::Tap, int>> runs) {
  host::JudgmentScript script;
  // Spreads each run into single taps, in order: {white, 6}, {w2, 3} becomes nine taps, six of
  // them white.
  for (const auto& [tap, count] : runs) script.taps.insert(script.taps.end(), count, tap);
  return script;
}

TEST(Routine, TheRoutinesStatisticsHoldBothPlayersJudgments) {
  using Tap = host::JudgmentScript::Tap;
  // With a result of None the offset decides the grade; the scripted W2 and miss name their result
  // and have no offset.
  const Tap w0{TapResult::None, 0.0};       // inside the W0 window
  const Tap white{TapResult::None, 0.018};  // a Fantastic outside it
  const Tap w2{TapResult::W2, std::nullopt}, miss{TapResult::Miss, std::nullopt};
  struct Case {
    const char* what;
    host::JudgmentScript p1, p2;
    int whites, w2, misses;
  };
  // The whites are 6 + 5 = 11, and the two w0 taps of player 2 add nothing to them. Steps after
  // the end of a script, or with an empty one, are hit inside the W0 window, so the totals can be
  // exact without knowing the chart's length.
  const std::vector<Case> cases{
      {"all inside the W0 window", {}, {}, 0, 0, 0},
      {"whites on both sides", Taps({{white, 6}, {w2, 3}}), Taps({{w0, 2}, {white, 5}, {miss, 4}}),
       11, 3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    host::Host& host = rig.host;
    const Steps* chart = host.game.current_steps(P1);
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->steps_type, "StepsType_Dance_Routine");
    // Both players hold the very same chart; what separates them is the owner of each column.
    ASSERT_EQ(host.game.current_steps(P2), chart);
    host.scripting.script_judgments(P1, c.p1);
    host.scripting.script_judgments(P2, c.p2);
    for (PlayerNumber pn : {P1, P2}) {
      ProfileInfo profile;
      // Scores are kept only for a persistent profile, and the end of this test reads them back.
      // Each player gets a directory of their own, so the lists do not mix.
      profile.persistent = true;
      profile.dir = "/Save/LocalProfiles/0000000" + std::to_string(static_cast<int>(pn));
      host.game.set_profile(pn, profile);
    }
    ASSERT_TRUE(rig.Play());
    const PlayerStageStats* routine = host.game.routine_stage_stats();
    ASSERT_NE(routine, nullptr);
    const PlayerStageStats& s1 = host.game.current_stage_stats(P1);
    const PlayerStageStats& s2 = host.game.current_stage_stats(P2);
    // Each player is judged on their own part of the chart only.
    const Part part1 = PartOf(*chart, P1), part2 = PartOf(*chart, P2);
    auto taps = [](const PlayerStageStats& s) {
      int n = 0;
      for (TapResult j : kTapGrades) n += s.tap_count(j);
      return n;
    };
    EXPECT_EQ(taps(s1), part1.rows);
    EXPECT_EQ(taps(s2), part2.rows);
    // Without these two checks a chart that gave one player nothing would pass the comparison
    // above as 0 against 0.
    EXPECT_GT(part1.rows, 0);
    EXPECT_GT(part2.rows, 0);
    for (TapResult j : {TapResult::W1, TapResult::W2, TapResult::W3, TapResult::W4, TapResult::W5,
                        TapResult::Miss, TapResult::HitMine})
      EXPECT_EQ(routine->tap_count(j), s1.tap_count(j) + s2.tap_count(j)) << ShortName(j);
    EXPECT_EQ(routine->tap_count(TapResult::W2), c.w2);
    EXPECT_EQ(routine->tap_count(TapResult::Miss), c.misses);
    EXPECT_DOUBLE_EQ(routine->radar_actual_holds, s1.radar_actual_holds + s2.radar_actual_holds);
    // The share of both players' dance points together.
    const double possible1 = (part1.rows + part1.holds) * 5.0;
    const double possible2 = (part2.rows + part2.holds) * 5.0;
    EXPECT_NEAR(routine->percent_dp,
                (s1.percent_dp * possible1 + s2.percent_dp * possible2) / (possible1 + possible2),
                1e-9);
    // The routine's Score is the two players' white count together.
    EXPECT_EQ(routine->score, c.whites);
    EXPECT_EQ(s1.score + s2.score, c.whites);
    EXPECT_FALSE(routine->grade.empty());
    EXPECT_FALSE(routine->failed);
    // The scores kept for the chart carry their white counts.
    for (PlayerNumber pn : {P1, P2}) {
      const std::vector<HighScore> kept =
          host.high_scores.profile_scores(pn, *host.game.current_song(), *chart);
      // Exactly one score for each player: the stage must be recorded once, and under the player's
      // own profile.
      ASSERT_EQ(kept.size(), 1u);
      EXPECT_EQ(kept.front().score, host.game.current_stage_stats(pn).score);
    }
  }
}

TEST(Routine, TheRoutinesWhitesNeverRiseAboveAKeptHundredPercent) {
  struct Case {
    const char* what;
    bool persistent;
    double kept_share, routine_share;
    int kept_whites, expected;
    // False unless the case says otherwise, so only the failed one has to name it.
    bool failed = false;
  };
  // The play has 2 + 1 = 3 whites. The count is lowered only when the profile is persistent and
  // both the routine and a kept score stand at 100%: with 1 white kept, 3 becomes 1; with 7 kept,
  // 3 is already lower and stays. A failed routine is not written to, so the -1 set below remains.
  const std::vector<Case> cases{
      {"a 100% kept with fewer whites", true, 1.0, 1.0, 1, 1},
      {"a failed routine keeps its Score as it was", true, 1.0, 1.0, 1, -1, true},
      {"a guest keeps nothing", false, 1.0, 1.0, 1, 3},
      {"the play is not 100%", true, 1.0, 0.99, 1, 3},
      {"the kept score is not 100%", true, 0.99, 0.99, 1, 3},
      {"a 100% kept with more whites", true, 1.0, 1.0, 7, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    host::Host& host = rig.host;
    System& sys = rig.sys;
    ProfileInfo profile;
    profile.persistent = c.persistent;
    profile.dir = "/Save/LocalProfiles/00000000";
    host.game.set_profile(P1, profile);
    // An earlier play of the chart, kept in the master player's list.
    host.game.mutable_stage_stats(P1).percent_dp = c.kept_share;
    host.game.mutable_stage_stats(P1).score = c.kept_whites;
    host.high_scores.record_stage(host::StockGradeTiers());
    // This play: 2 whites of player 1's and 1 of player 2's.
    for (PlayerNumber pn : {P1, P2}) {
      // Clears both the stage record and the statistics, since the earlier play's share and white
      // count would otherwise be read as part of this one.
      MakeEmptyStageRecord(sys, pn);
      host.game.mutable_stage_stats(pn) = PlayerStageStats{};
    }
    // The empty record counts no W0, so these W1 are white to the last one.
    host.game.mutable_stage_stats(P1).tap_note_scores[TapResult::W1] = 2;
    host.game.mutable_stage_stats(P2).tap_note_scores[TapResult::W1] = 1;
    host.game.mutable_routine_stage_stats().percent_dp = c.routine_share;
    host.game.mutable_routine_stage_stats().failed = c.failed;
    // A value no count can have, which shows whether WriteWhiteCounts wrote here.
    host.game.mutable_routine_stage_stats().score = -1;
    WriteWhiteCounts(sys);
    EXPECT_EQ(host.game.routine_stage_stats()->score, c.expected);
  }
}

TEST(Routine, ThePlatesScoreIsTheRoutines) {
  Rig rig;
  host::Host& host = rig.host;
  System& sys = rig.sys;
  // Three different shares, so the result tells which one was read: with true the routine's for
  // either player, with false the player's own.
  host.game.mutable_stage_stats(P1).percent_dp = 0.9;
  host.game.mutable_stage_stats(P2).percent_dp = 0.3;
  host.game.mutable_routine_stage_stats().percent_dp = 0.55;
  EXPECT_DOUBLE_EQ(PlateDancePoints(sys, P1, true), 0.55);
  EXPECT_DOUBLE_EQ(PlateDancePoints(sys, P2, true), 0.55);
  EXPECT_DOUBLE_EQ(PlateDancePoints(sys, P2, false), 0.3);
  ASSERT_TRUE(host.game.set_style("versus"));
  EXPECT_DOUBLE_EQ(PlateDancePoints(sys, P1, true), 0);  // no routine outside its style
}

}  // namespace
}  // namespace qlv
