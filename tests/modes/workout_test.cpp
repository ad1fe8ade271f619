/*
 * Checks the workout mode from stored numbers to the end of a session. Settings are read and
 * written through Workout, which rounds them and keeps them in range over whatever the host has
 * stored. Begin starts a session, sets the play mode and event mode and saves the profile; the
 * stages played after it count toward the goal, and Leave puts the game back and names the next
 * screen. Session state lives in the game's environment and stage index, so the order of Begin,
 * the stages and Leave matters.
 */
#include "modes/workout.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/later_subsystems.hpp"
#include "core/system.hpp"
#include "host/host.hpp"
#include "tests/modes/one_player_game.hpp"
#include "tests/player_numbers.hpp"

namespace qlv {
namespace {

TEST(WorkoutTexts, WeightsAndClocks) {
  // The two escaped bytes are the middle dot in UTF-8.
  EXPECT_EQ(Workout::WeightText(100), "100 lb  \xC2\xB7  45.5 kg");
  struct Case {
    double seconds;
    const char* expected;
  };
  // Parts of a second are cut off and not rounded, so 3599.9 is still 59:59. Hours appear from
  // 3600 on, and a negative time shows as zero.
  for (const Case& c : {Case{3599.9, "59:59"}, Case{3600, "1:00:00"}, Case{-4, "0:00"},
                        Case{61, "1:01"}, Case{36061, "10:01:01"}})
    EXPECT_EQ(Workout::Clock(c.seconds), c.expected) << c.seconds;
}

struct WorkoutMode : tests::OnePlayerGame {
  void SetUp() override {
    OnePlayerGame::SetUp();
    ProfileInfo ada;
    // A persistent profile with a folder makes player 1 more than a guest, so that Begin has a
    // file to save to.
    ada.persistent = true;
    ada.dir = "/Save/LocalProfiles/00000000/";
    ada.display_name = "Ada";
    host.game.set_profile(P1, ada);
  }
  // Goes past Workout's setters, which would round the values, so that a test can store ones that
  // are out of range.
  void store(PlayerNumber pn, WorkoutProfile w) { host.workouts.set_profile_settings(pn, w); }
  // The log keeps growing over the cases, so the tests compare this number before and after and do
  // not expect a fixed one.
  int warnings() const {
    return static_cast<int>(
        std::count_if(host.log.lines().begin(), host.log.lines().end(),
                      [](const auto& l) { return l.text.find("workout") != std::string::npos; }));
  }
};

TEST_F(WorkoutMode, StoredValuesReadRoundedAndInRange) {
  struct Case {
    const char* name;
    // In the order weight in pounds, goal type, calories, seconds. The types are 0 for Calories, 1
    // for Time and 2 for None.
    WorkoutProfile stored;
    double weight, calories, minutes;
    const char* goal;
    bool warned;
  };
  // Zeros count as unset and give the defaults without a warning. Values in range are only
  // rounded: 152 to 150, 155 to 160, and 630 seconds, or 10.5 minutes, to 11. A weight out of
  // range goes to the nearer end, but a goal out of range goes back to its default: 1234 calories
  // read as 150, not 1000.
  const Case cases[] = {
      {"unset", {0, 0, 0, 0}, 100, 150, 10, "Calories", false},
      {"in range", {152, 1, 155, 630}, 150, 160, 11, "Time", false},
      {"too heavy", {502, 2, 150, 600}, 500, 150, 10, "None", true},
      {"too light", {3, 0, 150, 600}, 5, 150, 10, "Calories", true},
      {"goals too small", {100, 0, 25, 240}, 100, 150, 10, "Calories", true},
      {"goals too big", {100, 0, 1234, 3660}, 100, 150, 10, "Calories", true},
      {"unknown goal type", {100, 7, 150, 600}, 100, 150, 10, "Calories", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = warnings();
    store(P1, c.stored);
    EXPECT_EQ(Workout::Weight(sys.context<ModesContext>(), P1), c.weight);
    EXPECT_EQ(Workout::GoalCalories(sys.context<ModesContext>(), P1), c.calories);
    EXPECT_EQ(Workout::GoalMinutes(sys.context<ModesContext>(), P1), c.minutes);
    EXPECT_EQ(Workout::Goal(sys.context<ModesContext>(), P1), c.goal);
    EXPECT_EQ(warnings() > before, c.warned);
    // Read again: reported once.
    const int after = warnings();
    Workout::Weight(sys.context<ModesContext>(), P1);
    Workout::GoalCalories(sys.context<ModesContext>(), P1);
    Workout::GoalMinutes(sys.context<ModesContext>(), P1);
    EXPECT_EQ(warnings(), after);
  }
}

TEST_F(WorkoutMode, WritesAreRoundedIntoTheirRanges) {
  struct Case {
    double pounds, calories, minutes;
    WorkoutProfile stored;
  };
  // Writing differs from reading in that a goal too big is held at its limit: 1234 calories are
  // stored as 1000 and 61 minutes as 3600 seconds. Halves go up, so 102.5 pounds become 105 and
  // 10.5 minutes become 660 seconds.
  const Case cases[] = {
      {497, 25, 4, {495, 0, 30, 300}},
      {1000, 1234, 61, {500, 0, 1000, 3600}},
      {102.5, 155, 10.5, {105, 0, 160, 660}},
  };
  for (const Case& c : cases) {
    // Clears what the case before has stored, so that each of the four numbers comes from this
    // case.
    store(P1, {});
    Workout::SetWeight(sys.context<ModesContext>(), P1, c.pounds);
    Workout::SetGoalCalories(sys.context<ModesContext>(), P1, c.calories);
    Workout::SetGoalMinutes(sys.context<ModesContext>(), P1, c.minutes);
    EXPECT_EQ(host.workouts.profile_settings(P1), c.stored) << c.pounds;
  }
  Workout::SetGoal(sys.context<ModesContext>(), P1, "None");
  EXPECT_EQ(host.workouts.profile_settings(P1).goal_type, 2);
  EXPECT_EQ(Workout::GoalText(sys.context<ModesContext>(), P1),
            host.theme.get_string("QLVWorkout", "NoGoal"));
  Workout::SetGoal(sys.context<ModesContext>(), P1, "Time");
  // The 11 minutes are the 660 seconds left from the last case above; changing the goal's kind
  // keeps its amounts.
  EXPECT_EQ(Workout::GoalText(sys.context<ModesContext>(), P1),
            "11 " + host.theme.get_string("QLVWorkout", "Min"));
}

TEST_F(WorkoutMode, IsRefusedWithItsReason) {
  struct Case {
    const char* name;
    CoinMode coins;
    bool event;
    const char* reason;
  };
  // Only a paying machine refuses, and event mode lifts that, since no stages are paid for then.
  const Case cases[] = {
      {"home", CoinMode::Home, false, nullptr},
      {"free play", CoinMode::Free, false, nullptr},
      {"pay", CoinMode::Pay, false, "NeedsFreePlay"},
      {"pay in event mode", CoinMode::Pay, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.prefs.set("CoinMode", std::string(c.coins == CoinMode::Pay    ? "CoinMode_Pay"
                                           : c.coins == CoinMode::Free ? "CoinMode_Free"
                                                                       : "CoinMode_Home"));
    host.prefs.set("EventMode", c.event);
    const auto why = Workout::Unavailable(sys.context<ModesContext>());
    if (!c.reason) {
      EXPECT_FALSE(why);
      EXPECT_EQ(Workout::Choice(sys.context<ModesContext>()),
                "name,Workout; playmode,Regular; setenv,QLVMode,Workout; screen,ScreenProfileLoad");
      continue;
    }
    ASSERT_TRUE(why);
    EXPECT_EQ(*why, host.theme.get_string("QLVWorkout", c.reason));
    // Refused, the choice has its name and no commands.
    EXPECT_EQ(Workout::Choice(sys.context<ModesContext>()), "name,Workout");
  }
}

// An older game, which keeps no workout goals.
struct WorkoutModeWithoutGoals : tests::OnePlayerGame {
  WorkoutModeWithoutGoals() : OnePlayerGame({.without = {.workouts = true}}) {}
};

TEST_F(WorkoutModeWithoutGoals, IsRefusedAsNeedingANewerGame) {
  // Rules out the refusal for coins, so the reason can only come from the service that is not
  // there.
  host.prefs.set("CoinMode", std::string("CoinMode_Home"));
  const auto why = Workout::Unavailable(sys.context<ModesContext>());
  ASSERT_TRUE(why);
  EXPECT_EQ(*why, host.theme.get_string("QLVWorkout", "NeedsNewerGame"));
  EXPECT_EQ(Workout::Choice(sys.context<ModesContext>()), "name,Workout");
}

TEST_F(WorkoutMode, CaloriesCountTowardTheGoal) {
  host.game.set_env("QLVMode", "Workout");
  store(P1, {100, 0, 30, 600});  // 0.06 calories a step
  Workout::Begin(sys.context<ModesContext>(), "Songs");
  // A goal with nothing done yet gives 0, which is not the same as no goal, where the result is
  // empty.
  EXPECT_EQ(*Workout::Progress(sys.context<ModesContext>(), P1), 0);
  host.game.begin_stage();
  // The 200 and 50 steps that were hit count the same, whatever their judgment: 250 * 0.06 = 15
  // calories. The 40 misses add nothing.
  host.game.mutable_stage_stats(P1).tap_note_scores =
      TapCounts{{TapResult::W1, 200}, {TapResult::W3, 50}, {TapResult::Miss, 40}};
  host.game.add_stage_seconds(90);
  // The last argument says whether the stage still being played is counted; until it ends, the
  // finished ones alone give 0.
  EXPECT_DOUBLE_EQ(Workout::SessionCalories(sys.context<ModesContext>(), P1, true), 15);
  EXPECT_DOUBLE_EQ(Workout::SessionCalories(sys.context<ModesContext>(), P1, false), 0);
  // 15 of the 30 calories.
  EXPECT_DOUBLE_EQ(*Workout::Progress(sys.context<ModesContext>(), P1), 0.5);
  host.game.end_stage();
  // Ending the stage moves its calories to the finished ones, so both ways of asking now agree.
  EXPECT_DOUBLE_EQ(Workout::SessionCalories(sys.context<ModesContext>(), P1, false), 15);
  EXPECT_DOUBLE_EQ(Workout::SessionSeconds(sys.context<ModesContext>(), false), 90);
  EXPECT_FALSE(sys.functions.call(fn::Workout::Progress, P1) == std::nullopt);
  // A time goal counts the seconds.
  Workout::SetGoal(sys.context<ModesContext>(), P1, "Time");
  Workout::SetGoalMinutes(sys.context<ModesContext>(), P1, 5);
  // 90 seconds of 5 minutes, so 90 / 300.
  EXPECT_DOUBLE_EQ(*Workout::Progress(sys.context<ModesContext>(), P1), 0.3);
  Workout::SetGoal(sys.context<ModesContext>(), P1, "None");
  EXPECT_FALSE(Workout::Progress(sys.context<ModesContext>(), P1));
  // A new session starts from nothing.
  Workout::Begin(sys.context<ModesContext>(), "Songs");
  EXPECT_EQ(Workout::SessionCalories(sys.context<ModesContext>(), P1, false), 0);
}

TEST_F(WorkoutMode, LeavingGoesToTheTitleOnlyAfterSongsUnderItsOwnEventMode) {
  struct Case {
    const char* name;
    bool event_mode;
    int songs;
    const char* expected;
  };
  const Case cases[] = {
      {"songs played", false, 2, "ScreenTitleMenu"},
      {"nothing played", false, 0, "ScreenSelectPlayMode2"},
      {"begun in event mode", true, 2, "ScreenSelectPlayMode2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.prefs.set("EventMode", c.event_mode);
    host.game.set_env("QLVMode", "Workout");
    Workout::SetSimpleSteps(sys.context<ModesContext>(), P1, true);
    Workout::Begin(sys.context<ModesContext>(), "Courses");
    // Begin turns the name of the play into the game's play mode; "Courses" is Nonstop.
    EXPECT_EQ(host.game.play_mode(), PlayMode::Nonstop);
    EXPECT_EQ(Workout::Play(sys.context<ModesContext>()), "Courses");
    EXPECT_TRUE(host.game.is_event_mode());
    // A second Begin keeps the index of the first.
    const auto first = host.game.env("QLVWorkoutEvent");
    for (int i = 0; i < c.songs; ++i) host.game.end_stage();
    Workout::Begin(sys.context<ModesContext>(), "Courses");
    // If Begin noted the index anew, the two songs before it would be forgotten, and leaving would
    // look as if nothing had been played.
    EXPECT_EQ(host.game.env("QLVWorkoutEvent"), first);
    // The title comes only if songs were played and Begin itself had turned event mode on. A
    // machine that was in event mode before goes back to the choice of modes.
    EXPECT_EQ(Workout::Leave(sys.context<ModesContext>()), std::string(c.expected));
    // Simple steps last for one session, so leaving turns them off along with the notes in the
    // environment.
    EXPECT_FALSE(Workout::SimpleSteps(sys.context<ModesContext>(), P1));
    EXPECT_FALSE(host.game.env("QLVWorkoutLittleP1"));
    EXPECT_FALSE(host.game.env("QLVWorkoutEvent"));
    EXPECT_EQ(host.game.play_mode(), PlayMode::Regular);
    // The event mode that Begin turned on ends here, and one set in the preferences stays.
    EXPECT_EQ(host.game.is_event_mode(), c.event_mode);
  }
}

TEST_F(WorkoutMode, AnEndlessCourseStopsOnceEveryGoalIsMet) {
  host.game.set_env("QLVMode", "Workout");
  host.game.join_player(P2);
  ASSERT_TRUE(host.game.set_style("versus"));
  store(P1, {100, 2, 150, 600});  // no goal: complete
  store(P2, {100, 1, 150, 60});   // one minute
  Workout::SetPlay(sys.context<ModesContext>(), "Endless");
  EXPECT_EQ(Workout::AfterResults(sys.context<ModesContext>()), "ScreenWorkoutOptions");
  // Player 1 has no goal and counts as done, but player 2 has not begun, and every joined player
  // must be done.
  EXPECT_FALSE(Workout::StopCourseEarly(sys.context<ModesContext>()));
  host.game.begin_stage();
  host.game.add_stage_seconds(61);
  EXPECT_TRUE(Workout::StopCourseEarly(sys.context<ModesContext>()));
  Workout::SetPlay(sys.context<ModesContext>(), "Courses");
  // The goals are still met, but a course with an end of its own is played through.
  EXPECT_FALSE(Workout::StopCourseEarly(sys.context<ModesContext>()));
  // Nobody playing: never.
  Workout::SetPlay(sys.context<ModesContext>(), "Endless");
  // With no players, "every goal is met" would hold for want of anyone to fail it, so the empty
  // case needs its own answer.
  host.game.unjoin_player(P1);
  host.game.unjoin_player(P2);
  EXPECT_FALSE(Workout::StopCourseEarly(sys.context<ModesContext>()));
}

TEST_F(WorkoutMode, BeginStoresTheValuesAsReadAndSavesTheProfile) {
  store(P1, {502, 0, 25, 630});
  Workout::Begin(sys.context<ModesContext>(), "Songs");
  // What is stored is what reading gave: the weight held at 500, the calories back at 150 and 630
  // seconds rounded up to 660.
  EXPECT_EQ(host.workouts.profile_settings(P1), (WorkoutProfile{500, 0, 150, 660}));
  const auto text = host.files.read("/Save/LocalProfiles/00000000/Editable.ini");
  ASSERT_TRUE(text);
  // The file holds the corrected values too, not just the host's settings in memory.
  EXPECT_NE(text->find("WeightPounds=500"), std::string::npos) << *text;
  EXPECT_NE(text->find("GoalSeconds=660"), std::string::npos) << *text;
  // Read back with the profile.
  const auto profiles = host.profiles.local_profiles();
  ASSERT_EQ(profiles.size(), 1u);
  EXPECT_EQ(profiles[0].workout, (WorkoutProfile{500, 0, 150, 660}));
}

TEST_F(WorkoutMode, AProfileFileThatDoesNotReadIsLeftAsItIs) {
  // The second line has no key and value, so the file cannot be read as a whole.
  const std::string broken = "DisplayName=Ada\nnot an ini line\n";
  ASSERT_TRUE(host.files.write("/Save/LocalProfiles/00000000/Editable.ini", broken));
  Workout::Begin(sys.context<ModesContext>(), "Songs");
  // Writing the workout's values over it would lose whatever else the player's file holds, so it
  // stays byte for byte and the log tells why.
  EXPECT_EQ(host.files.read("/Save/LocalProfiles/00000000/Editable.ini"), broken);
  EXPECT_TRUE(host.log.contains(host::LogLevel::Error, "could not be read"));
}

}  // namespace
}  // namespace qlv
