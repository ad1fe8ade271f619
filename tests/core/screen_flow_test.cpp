/*
 * Asks the named steps of the screen flow where to go next and compares the screen name they
 * return, along with what they change on the way: joined sides, style, game mode, stage counts and
 * preferences. Tests build a Rig, arrange the host and system state, then ask a step through
 * sys->branch. In the stage tests a song is made current and the host's end_stage() runs before
 * AfterProfileSave is asked, because that step settles the set's own count in Stages.Remaining
 * against what the engine has already taken.
 */
#include "core/screen_flow.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "core/system.hpp"
#include "core/theme_prefs.hpp"
#include "host/host.hpp"
#include "tests/player_numbers.hpp"

namespace qlv {
namespace {

using host::LogLevel;

// A host and a loaded system; the package service on when asked.
struct Rig {
  explicit Rig(bool packages = false) {
    // Packages are switched on before the system is built from the host's services, so the system
    // meets the package service from its first load.
    host.enable_packages(packages);
    sys = std::make_unique<System>(host.services());
    sys->load();
  }
  std::string ask(const std::string& step) { return sys->branch.ask(step); }
  // A song of that music length (the engine's measure) and last note, made current.
  const Song* play_song(double music_length, double last_second) {
    Song song;
    // The counter makes the directory unique within a Rig (Test/Song1, Test/Song2), and find()
    // below looks the song up by it.
    song.dir = "Test/Song" + std::to_string(++songs_made);
    song.group = "Test";
    song.title = song.dir;
    song.music_length = music_length;
    song.last_second = last_second;
    song.steps.push_back(Steps{});
    // Copied out first, because the song is moved into the host's list on the next line and its
    // own dir can't be relied on after that.
    const std::string dir = song.dir;
    host.songs.add_song(std::move(song));
    const Song* found = host.songs.find(dir);
    host.game.set_current_song(found);
    return found;
  }
  void pref(const std::string& key, const Value& v) { SetThemePref(*sys, key, v); }

  // Declared before sys so that it is destroyed after it; the system is built on this host's
  // services.
  host::Host host;
  std::unique_ptr<System> sys;
  int songs_made = 0;
};

// ---- Steps that only choose --------------------------------------------------------------

TEST(ScreenFlow, ChoosingStepsFollowTheGameState) {
  struct Case {
    const char* name;
    std::function<void(Rig&)> arrange;
    const char* step;
    const char* expected;
  };
  // Entries with an empty arrange function pin down the defaults: home mode, no memory cards, no
  // course and no casual mode. The others change as little as they can from there, so that a wrong
  // screen points at one setting.
  const Case cases[] = {
      {"home start", [](Rig&) {}, "AfterInit", "ScreenPressStart"},
      {"cabinet start", [](Rig& r) { r.host.prefs.set("CoinMode", "CoinMode_Pay"); }, "AfterInit",
       "ScreenLogo"},
      {"memory cards", [](Rig& r) { r.host.prefs.set("MemoryCards", true); },
       "AfterScreenRankingDouble", "ScreenMemoryCard"},
      {"no memory cards", [](Rig&) {}, "AfterScreenRankingDouble", "ScreenRainbow"},
      {"course mode", [](Rig& r) { r.host.game.set_course_mode(true); }, "SelectMusicOrCourse",
       "ScreenSelectCourse"},
      {"casual", [](Rig& r) { r.sys->global().GameMode = "Casual"; }, "SelectMusicOrCourse",
       "ScreenSelectMusicCasual"},
      {"songs", [](Rig&) {}, "SelectMusicOrCourse", "ScreenSelectMusic"},
      {"profile screen on", [](Rig& r) { r.pref("AllowScreenSelectProfile", true); },
       "AllowScreenSelectProfile", "ScreenSelectProfile"},
      {"colour screen on", [](Rig& r) { r.pref("AllowScreenSelectColor", true); },
       "AfterSelectProfile", "ScreenSelectColor"},
      {"colour screen in rainbow mode",
       [](Rig& r) {
         // Both preferences are on, and rainbow mode wins: the colour screen is passed over and
         // the style screen comes next.
         r.pref("AllowScreenSelectColor", true);
         r.pref("RainbowMode", true);
       },
       "AllowScreenSelectColor", "ScreenSelectStyle"},
      {"options asked",
       [](Rig& r) {
         // The screen has to be up before the buttons are pressed. The entry after this one shows
         // the same screen without the presses, which leads straight to gameplay.
         r.host.screens.set_new_screen("ScreenSelectMusic");
         r.host.screens.press(P1, "Select");
         r.host.screens.press(P1, "Start");
       },
       "AfterSelectMusic", "ScreenPlayerOptions"},
      {"options not asked", [](Rig& r) { r.host.screens.set_new_screen("ScreenSelectMusic"); },
       "AfterSelectMusic", "ScreenGameplay"},
      {"routine", [](Rig& r) { r.host.game.set_style("routine"); }, "AfterSelectMusic",
       "ScreenGameplayShared"},
      {"plain gameplay", [](Rig& r) { r.host.game.set_style("single"); }, "AfterSelectMusic",
       "ScreenGameplay"},
      {"regular results", [](Rig&) {}, "AfterGameplay", "ScreenEvaluationStage"},
      {"battle is a stage", [](Rig& r) { r.host.game.set_play_mode(PlayMode::Battle); },
       "AfterHeartEntry", "ScreenEvaluationStage"},
      {"course results", [](Rig& r) { r.host.game.set_play_mode(PlayMode::Oni); },
       "AfterHeartEntry", "ScreenEvaluationNonstop"},
      {"profile save", [](Rig&) {}, "AfterEvaluationStage", "ScreenProfileSave"},
      {"summary off, name entry on", [](Rig& r) { r.pref("AllowScreenEvalSummary", false); },
       "AllowScreenEvalSummary", "ScreenNameEntryTraditional"},
      {"casual skips name entry",
       [](Rig& r) {
         // Name entry is on by default, as the entry above shows, so it is the Casual mode that
         // skips it here.
         r.sys->global().GameMode = "Casual";
         r.host.prefs.set("CoinMode", "CoinMode_Pay");
       },
       "AllowScreenNameEntry", "ScreenGameOver"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new Rig for each case, since steps can change styles, modes and counts that the next case
    // would inherit.
    Rig r;
    c.arrange(r);
    EXPECT_EQ(r.ask(c.step), c.expected);
  }
}

TEST(ScreenFlow, HeartEntryOnlyForAProfileThatIgnoresStepCalories) {
  for (bool ignores : {false, true}) {
    Rig r;
    r.host.theme.set_metric("ScreenHeartEntry", "HeartEntryEnabled", true);
    // Only P2 joins, so the step has to look at the profile of whoever is playing and not just at
    // P1's. The metric set above is not enough by itself: with ignores false the flow still goes
    // to the normal results.
    r.host.game.join_player(P2);
    ProfileInfo profile;
    profile.ignore_step_count_calories = ignores;
    r.host.game.set_profile(P2, profile);
    EXPECT_EQ(r.ask("AfterGameplay"), ignores ? "ScreenHeartEntry" : "ScreenEvaluationStage");
  }
}

TEST(ScreenFlow, StepsAskEachOtherThroughTheirWraps) {
  Rig r;
  // This wrap never calls the step it is given, so it replaces the answer, while the one below
  // calls inner() and adds to it.
  r.sys->branch.wrap("SelectMusicOrCourse", "test",
                     [](const Branch::Step&) { return std::string("ScreenWrapped"); });
  r.sys->branch.wrap("GameplayScreen", "test",
                     [](const Branch::Step& inner) { return inner() + "Embed"; });
  // The plain C++ function must give the wrapped answer too, so code that calls it directly
  // doesn't bypass a wrap.
  EXPECT_EQ(SelectMusicOrCourse(*r.sys), "ScreenWrapped");
  // AfterSelectMusic asks GameplayScreen in turn, giving "ScreenGameplay" + "Embed". If the reload
  // below wrapped again, the name would end in "EmbedEmbed".
  EXPECT_EQ(r.ask("AfterSelectMusic"), "ScreenGameplayEmbed");
  // A second load keeps the wraps and does not wrap twice.
  r.sys->reload();
  EXPECT_EQ(r.ask("AfterSelectMusic"), "ScreenGameplayEmbed");
  EXPECT_EQ(r.sys->resolve("SelectMusicOrCourse"), "ScreenWrapped");
}

// ---- Style and mode ------------------------------------------------------------------------

TEST(ScreenFlow, StyleIsSetWithoutAStyleScreen) {
  struct Case {
    const char* name;
    bool auto_set;
    const char* preferred;
    const char* coin_mode;
    std::vector<PlayerNumber> joined;
    const char* expected_screen;
    const char* expected_style;  // nullptr: none set
    // Who is joined after the step, which can differ from the list above: a single style drops P2,
    // and versus brings P2 in.
    bool p1_joined, p2_joined;
  };
  // With AutoSetStyle the number of joined players picks the style; otherwise the preference does,
  // unless it is "none" or the cabinet takes payment. In those two cases the style screen is shown
  // and nothing may be changed.
  const Case cases[] = {
      {"auto, nobody joined",
       true,
       "auto",
       "CoinMode_Home",
       {},
       "ScreenSelectPlayMode2",
       "single",
       false,
       false},
      {"auto, both joined",
       true,
       "auto",
       "CoinMode_Home",
       {P1, P2},
       "ScreenSelectPlayMode2",
       "versus",
       true,
       true},
      {"single with both joined",
       false,
       "single",
       "CoinMode_Home",
       {P1, P2},
       "ScreenSelectPlayMode2",
       "single",
       true,
       false},
      {"versus joins both",
       false,
       "versus",
       "CoinMode_Free",
       {P1},
       "ScreenSelectPlayMode2",
       "versus",
       true,
       true},
      {"pay mode ignores the preference",
       false,
       "single",
       "CoinMode_Pay",
       {P1, P2},
       "ScreenSelectStyle",
       nullptr,
       true,
       true},
      {"no preference",
       false,
       "none",
       "CoinMode_Home",
       {P1},
       "ScreenSelectStyle",
       nullptr,
       true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    r.host.theme.set_metric("Common", "AutoSetStyle", c.auto_set);
    r.pref("PreferredStyle", c.preferred);
    r.host.prefs.set("CoinMode", c.coin_mode);
    for (PlayerNumber pn : c.joined) r.host.game.join_player(pn);
    // Casual serves as a marker: setting a style puts the mode back to ITG, so finding Casual
    // afterwards shows that the step left the game alone.
    r.sys->global().GameMode = "Casual";
    EXPECT_EQ(r.ask("AfterScreenSelectColor"), c.expected_screen);
    const Style* style = r.host.game.current_style();
    if (c.expected_style) {
      // An ASSERT, because the next line dereferences the pointer. It ends the whole test, so the
      // later cases don't run after a failure here.
      ASSERT_NE(style, nullptr);
      EXPECT_EQ(style->name, c.expected_style);
      EXPECT_EQ(r.sys->global().GameMode, "ITG");
    } else {
      EXPECT_EQ(style, nullptr);
      EXPECT_EQ(r.sys->global().GameMode, "Casual");
    }
    EXPECT_EQ(r.host.game.is_side_joined(P1), c.p1_joined);
    EXPECT_EQ(r.host.game.is_side_joined(P2), c.p2_joined);
  }
}

TEST(ScreenFlow, PlayModeStepAppliesTheModeAndReloadsTheConfiguration) {
  Rig r;
  // Counted from here, so that reloads made while the Rig was loading don't matter and the step
  // must add exactly one.
  const int reloads = r.host.theme.reload_count();
  r.pref("AllowScreenSelectPlayMode2", false);
  EXPECT_EQ(r.ask("AllowScreenSelectPlayMode"), "ScreenProfileLoad");
  EXPECT_EQ(r.host.theme.reload_count(), reloads + 1);
  // Read from the engine's preferences, to show that the step wrote the mode's settings through
  // and didn't merely choose a screen.
  EXPECT_EQ(r.host.prefs.get("TimingWindowSecondsW1"), Value(0.0215));
  EXPECT_EQ(r.host.prefs.get("PercentageScoring"), Value(true));
}

TEST(ScreenFlow, DownloadedPacksAreReadOnceBeforeSongSelection) {
  Rig r(/*packages=*/true);
  r.host.packages.set_songs_reload_needed(true);
  // The first ask takes a detour to the reload screen, stores the real destination in ReloadThen
  // and clears the flag. Without the clearing, the second ask below would go round the reload
  // again.
  EXPECT_EQ(r.ask("AfterSelectPlayMode"), "ScreenQuorlavineReloadAll");
  EXPECT_EQ(r.sys->product.ReloadThen, "ScreenSelectMusic");
  EXPECT_EQ(r.sys->resolve("QLV.ReloadThen"), "ScreenSelectMusic");
  EXPECT_FALSE(r.host.packages.songs_reload_needed());
  EXPECT_EQ(r.ask("AfterSelectPlayMode"), "ScreenSelectMusic");

  // Without the package service the step must skip the question about new packs and go straight
  // on.
  Rig without;  // no package service at all
  EXPECT_EQ(without.ask("AfterSelectPlayMode"), "ScreenSelectMusic");
}

TEST(ScreenFlow, WorkoutGoesToItsOptionsAfterTheModeChoice) {
  Rig r(/*packages=*/true);
  r.host.game.set_env("QLVMode", "Workout");
  r.host.packages.set_songs_reload_needed(true);
  // Workout changes only where the flow ends up: the reload still comes first, and the workout
  // options wait in ReloadThen.
  EXPECT_EQ(r.ask("AfterSelectPlayMode"), "ScreenQuorlavineReloadAll");
  EXPECT_EQ(r.sys->product.ReloadThen, "ScreenWorkoutOptions");
}

// ---- Stage accounting ----------------------------------------------------------------------

TEST(StageAccounting, SongsCostByLengthAndRate) {
  struct Case {
    const char* name;
    double music_length, last_second, rate;
    int players;
    const char* expected;
    // The two counts can part: the set counts the song at its rate, while the engine counts by
    // music length alone. For 100 s at rate 0.5 the song lasts 200 s and costs the set 2 of 3, but
    // the engine took only 1 and keeps its 2, as the step gives stages back and doesn't take more.
    int remaining;    // Remaining after the song
    int engine_left;  // each player's stages left after the step
    bool warns;
  };
  // Limits: long above 150 s, marathon above 300 s; a set of 3.
  const Case cases[] = {
      {"short at rate 1", 100, 95, 1.0, 1, "ScreenSelectMusic", 2, 2, false},
      {"long at rate 1", 200, 190, 1.0, 1, "ScreenSelectMusic", 1, 1, false},
      {"marathon ends the set", 400, 390, 1.0, 1, "ScreenEvaluationSummary", 0, 0, false},
      {"long made cheap by the rate", 200, 180, 1.5, 2, "ScreenSelectMusic", 2, 2, false},
      {"exactly at the limit", 200, 225, 1.5, 1, "ScreenSelectMusic", 2, 2, false},
      {"short made long by a slow rate", 100, 100, 0.5, 1, "ScreenSelectMusic", 1, 2, false},
      {"rate 0 counts as the engine", 200, 190, 0.0, 1, "ScreenSelectMusic", 1, 1, true},
      {"negative rate counts as the engine", 200, 190, -1.0, 1, "ScreenSelectMusic", 1, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    r.host.game.join_player(P1);
    if (c.players == 2) r.host.game.join_player(P2);
    r.host.game.set_style(c.players == 2 ? "versus" : "single");
    r.play_song(c.music_length, c.last_second);
    // The rate divides the song's last second: 180 / 1.5 = 120 s costs 1 stage instead of 2, and
    // 225 / 1.5 = 150 s sits on the limit and still costs 1. A rate of 0 or below can't be used
    // that way, so the engine's cost stands and a warning is logged.
    r.sys->global().ActiveModifiers.SetMusicRate(c.rate);
    ASSERT_EQ(r.sys->global().Stages.Remaining, 3);
    // The engine takes its stages here, before the step is asked. For the 200 s song at rate 1.5
    // it goes from 3 to 1, and the step then gives one back to reach 2.
    r.host.game.end_stage();
    EXPECT_EQ(r.ask("AfterProfileSave"), c.expected);
    EXPECT_EQ(r.sys->global().Stages.Remaining, c.remaining);
    EXPECT_EQ(r.host.game.stages_left(P1), c.engine_left);
    if (c.players == 2) {
      EXPECT_EQ(r.host.game.stages_left(P2), c.engine_left);
    }
    EXPECT_EQ(r.host.log.contains(LogLevel::Warn, "Music rate"), c.warns);
  }
}

TEST(StageAccounting, EngineThatCountedMoreGetsTheDifferenceOneStageAtATime) {
  // The engine's count for a song that the rate made cheaper: it took 2, the set took 1.
  Rig r;
  r.host.game.join_player(P1);
  r.host.game.join_player(P2);
  // Both sides drop from 3 to 1 when the stage ends. Only the human player is given the stage
  // back, so P1 ends on 2 and P2 stays on 1.
  r.host.game.set_controller(P2, PlayerController::Cpu);
  r.play_song(200, 180);
  r.sys->global().ActiveModifiers.SetMusicRate(1.5);
  r.host.game.end_stage();
  r.ask("AfterProfileSave");
  EXPECT_EQ(r.host.game.stages_left(P1), 2);
  EXPECT_EQ(r.host.game.stages_left(P2), 1);  // not a human player
}

TEST(StageAccounting, FailingOutOfASet) {
  for (bool allowed : {true, false}) {
    SCOPED_TRACE(allowed ? "allowed" : "not allowed");
    Rig r;
    r.pref("AllowFailingOutOfSet", allowed);
    r.host.game.join_player(P1);
    r.host.game.join_player(P2);
    r.play_song(100, 95);
    r.host.game.mutable_stage_stats(P1).failed = true;
    r.host.game.mutable_stage_stats(P2).failed = true;
    r.host.game.end_stage();  // the engine zeroes everyone's stages
    EXPECT_EQ(r.ask("AfterProfileSave"), allowed ? "ScreenEvaluationSummary" : "ScreenSelectMusic");
    // The song still costs one stage, 3 - 1 = 2, and both players' zeroed counts are brought back
    // to that. The preference changes only which screen comes next.
    EXPECT_EQ(r.sys->global().Stages.Remaining, 2);
    EXPECT_EQ(r.host.game.stages_left(P1), 2);
    EXPECT_EQ(r.host.game.stages_left(P2), 2);
  }
  // One player still standing keeps the set going.
  Rig r;
  r.pref("AllowFailingOutOfSet", true);
  r.host.game.join_player(P1);
  r.host.game.join_player(P2);
  r.play_song(100, 95);
  // P2 has not failed, so the set goes on even though failing out is allowed.
  r.host.game.mutable_stage_stats(P1).failed = true;
  r.host.game.end_stage();
  EXPECT_EQ(r.ask("AfterProfileSave"), "ScreenSelectMusic");
}

TEST(StageAccounting, EventModeAndCoursesCountNothing) {
  Rig r;
  r.host.prefs.set("EventMode", true);
  r.host.game.join_player(P1);
  r.play_song(400, 390);
  // At 390 s this song would use up a whole set of 3 in one go. Playing it five times without
  // losing a stage shows that event mode skips the accounting.
  for (int i = 0; i < 5; ++i) {
    r.host.game.end_stage();
    EXPECT_EQ(r.ask("AfterProfileSave"), "ScreenSelectMusic");
  }
  EXPECT_EQ(r.sys->global().Stages.Remaining, 3);

  Rig course;
  // No song is made current and no stage is ended here, so the step has to cope with neither when
  // a course is over.
  course.host.game.set_course_mode(true);
  course.host.game.join_player(P1);
  EXPECT_EQ(course.ask("AfterProfileSave"), "ScreenNameEntryTraditional");
  EXPECT_EQ(course.sys->global().Stages.Remaining, 3);

  Rig workout;
  // The workout mode is what sends the flow back to its options, with the set's count left
  // untouched.
  workout.host.game.set_env("QLVMode", "Workout");
  workout.host.game.set_play_mode(PlayMode::Endless);
  EXPECT_EQ(workout.ask("AfterProfileSave"), "ScreenWorkoutOptions");
  EXPECT_EQ(workout.sys->global().Stages.Remaining, 3);
}

TEST(StageAccounting, ContinueOfferedOnlyWhenCreditsPay) {
  struct Case {
    const char* name;
    const char* coin_mode;
    const char* premium;
    const char* style;
    int coins, coins_per_credit, continues;
    const char* expected;
  };
  // Credits are whole: 2 coins at 3 per credit make none. Versus and double cost 2 credits with
  // premium off; each premium lowers one of them to 1, double for the first and versus for the
  // second. An unknown premium refuses a continue when credits are needed, but free mode never
  // asks about credits.
  const Case cases[] = {
      {"premium off, versus, 1 credit", "CoinMode_Pay", "Premium_Off", "versus", 1, 1, 1,
       "ScreenEvaluationSummary"},
      {"premium off, versus, 2 credits", "CoinMode_Pay", "Premium_Off", "versus", 2, 1, 1,
       "ScreenPlayAgain"},
      {"premium off, single, 1 credit", "CoinMode_Pay", "Premium_Off", "single", 1, 1, 1,
       "ScreenPlayAgain"},
      {"premium off, double, 1 credit", "CoinMode_Pay", "Premium_Off", "double", 1, 1, 1,
       "ScreenEvaluationSummary"},
      {"double premium, double, 1 credit", "CoinMode_Pay", "Premium_DoubleFor1Credit", "double", 1,
       1, 1, "ScreenPlayAgain"},
      {"double premium, versus, 1 credit", "CoinMode_Pay", "Premium_DoubleFor1Credit", "versus", 1,
       1, 1, "ScreenEvaluationSummary"},
      {"two for one, versus, 1 credit", "CoinMode_Pay", "Premium_2PlayersFor1Credit", "versus", 1,
       1, 1, "ScreenPlayAgain"},
      {"coins short of a credit", "CoinMode_Pay", "Premium_Off", "single", 2, 3, 1,
       "ScreenEvaluationSummary"},
      {"no continues left", "CoinMode_Pay", "Premium_Off", "single", 9, 1, 0,
       "ScreenEvaluationSummary"},
      {"home never offers one", "CoinMode_Home", "Premium_Off", "single", 9, 1, 5,
       "ScreenEvaluationSummary"},
      {"free mode needs no credits", "CoinMode_Free", "Premium_Off", "versus", 0, 1, 1,
       "ScreenPlayAgain"},
      {"unknown premium gives no continue", "CoinMode_Pay", "Premium_Triple", "single", 9, 1, 1,
       "ScreenEvaluationSummary"},
      {"unknown premium in free mode", "CoinMode_Free", "Premium_Triple", "single", 0, 1, 1,
       "ScreenPlayAgain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    r.host.prefs.set("CoinMode", c.coin_mode);
    r.host.prefs.set("Premium", c.premium);
    r.host.prefs.set("CoinsPerCredit", c.coins_per_credit);
    r.host.prefs.set("SongsPerPlay", 1);
    r.host.game.join_player(P1);
    // The price follows the style and not the number of joined players: only P1 is in, yet versus
    // still asks for 2 credits with premium off.
    r.host.game.set_style(c.style);
    r.host.game.set_coins(c.coins);
    // With one stage left, the 95 s song ends the set, so the screen depends only on whether a
    // continue can be offered.
    r.sys->global().Stages.Remaining = 1;
    r.sys->global().ContinuesRemaining = c.continues;
    r.play_song(100, 95);
    r.host.game.end_stage();
    EXPECT_EQ(r.ask("AfterProfileSave"), c.expected);
  }
}

TEST(StageAccounting, CoinsPerCreditBelowOneCountsAsOne) {
  // Zero can't be a divisor and -2 would make the credits negative. Both are read as 1, so each
  // coin below is worth one credit.
  for (int per : {0, -2}) {
    SCOPED_TRACE(per);
    Rig r;
    r.host.prefs.set("CoinMode", "CoinMode_Pay");
    r.host.prefs.set("CoinsPerCredit", per);
    r.host.game.join_player(P1);
    r.host.game.set_style("versus");
    r.host.game.set_coins(1);
    EXPECT_FALSE(EnoughCreditsToContinue(*r.sys));  // 1 credit; versus needs 2
    EXPECT_TRUE(r.host.log.contains(LogLevel::Warn, "CoinsPerCredit"));
    r.host.game.set_coins(2);
    EXPECT_TRUE(EnoughCreditsToContinue(*r.sys));
  }
}

TEST(StageAccounting, PureCores) {
  // The limits belong to the cheaper side: 150 s costs 1 and 150.01 s costs 2, and likewise 300 s
  // costs 2 and 300.01 s costs 3.
  EXPECT_EQ(StageCostForLength(150, 150, 300), 1);
  EXPECT_EQ(StageCostForLength(150.01, 150, 300), 2);
  EXPECT_EQ(StageCostForLength(300, 150, 300), 2);
  EXPECT_EQ(StageCostForLength(300.01, 150, 300), 3);
  // With no style set, one credit is too few under Off but enough under DoubleFor1Credit. Other is
  // refused however many credits there are.
  EXPECT_FALSE(CreditsPayForContinue(1, Premium::Off, std::nullopt));
  EXPECT_FALSE(CreditsPayForContinue(99, Premium::Other, StyleType::OnePlayerOneSide));
  EXPECT_TRUE(CreditsPayForContinue(1, Premium::DoubleFor1Credit, std::nullopt));
}

TEST(StageAccounting, LateJoinerPlaysOnWhileTheFinishedSeeTheirSummary) {
  Rig r;
  r.host.game.join_player(P1);
  r.host.game.join_player(P2);
  r.host.game.set_stages_left(P1, 1);  // P2 joined later and has 3
  // The set follows the player who is about to finish: this song takes it to 0, which brings up
  // the summary, while P2 goes from 3 to 2 in the engine.
  r.sys->global().Stages.Remaining = 1;
  r.play_song(100, 95);
  r.host.game.end_stage();
  EXPECT_EQ(r.ask("AfterProfileSave"), "ScreenEvaluationSummary");
  // Asked after the summary, this step drops P1, who has no stages left, and takes the set's count
  // from P2's remaining 2, so P2 goes back to choosing songs.
  EXPECT_EQ(r.ask("AfterProfileSaveSummary"), "ScreenSelectMusic");
  EXPECT_FALSE(r.host.game.is_side_joined(P1));
  EXPECT_TRUE(r.host.game.is_side_joined(P2));
  EXPECT_EQ(r.sys->global().Stages.Remaining, 2);
}

// ---- Leaving song selection and the end of a game -----------------------------------------

TEST(ScreenFlow, BackOnSongSelection) {
  struct Case {
    const char* name;
    int played;
    const char* coin_mode;
    bool summary, name_entry;
    const char* expected;
  };
  const Case cases[] = {
      {"nothing played at home", 0, "CoinMode_Home", true, true, "ScreenTitleMenu"},
      {"nothing played on a cabinet", 0, "CoinMode_Pay", true, true, "ScreenTitleJoin"},
      {"one stage played", 1, "CoinMode_Home", true, true, "ScreenEvaluationSummary"},
      {"summary off", 1, "CoinMode_Home", false, true, "ScreenNameEntryTraditional"},
      {"summary and name entry off", 1, "CoinMode_Pay", false, false, "ScreenProfileSaveSummary"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    r.host.prefs.set("CoinMode", c.coin_mode);
    r.pref("AllowScreenEvalSummary", c.summary);
    r.pref("AllowScreenNameEntry", c.name_entry);
    // With nothing played the coin mode picks the title screen. After one stage the flow goes to
    // the first screen still allowed: the summary, then name entry, then the profile save.
    r.sys->global().Stages.PlayedThisGame = c.played;
    EXPECT_EQ(r.ask("SSMCancel"), c.expected);
  }
  Rig workout;
  // A workout goes back to its own options even though no stage was played, where a normal game
  // would leave for the title.
  workout.host.game.set_env("QLVMode", "Workout");
  EXPECT_EQ(workout.ask("SSMCancel"), "ScreenWorkoutOptions");
}

TEST(ScreenFlow, EndOfAGame) {
  struct Case {
    const char* coin_mode;
    bool game_over;
    const char* expected;
  };
  const Case cases[] = {
      {"CoinMode_Home", true, "ScreenGameOver"},
      {"CoinMode_Home", false, "ScreenPressStart"},
      {"CoinMode_Pay", false, "ScreenLogo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.coin_mode) + (c.game_over ? " game over" : ""));
    Rig r;
    r.host.prefs.set("CoinMode", c.coin_mode);
    r.pref("AllowScreenGameOver", c.game_over);
    // P1 joins with stages in hand and nobody has run out, so the step ends the game instead of
    // returning to song selection as it does for a late joiner. It must leave P1 joined while
    // doing so.
    r.host.game.join_player(P1);
    EXPECT_EQ(r.ask("AfterProfileSaveSummary"), c.expected);
    EXPECT_TRUE(r.host.game.is_side_joined(P1));
  }
}

}  // namespace
}  // namespace qlv
