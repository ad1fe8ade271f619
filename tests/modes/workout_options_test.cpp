/*
 * Checks the rows of the workout's options screen: which ones there are for a goal and a number of
 * players, what stepping them does, and where the panel below them stands. Rows builds the list
 * from the current settings on each call, and a row's adjust and action write to the Workout
 * settings or to the shared Choice. A test therefore changes something through one row and reads
 * it back through Workout, the Choice or a new row.
 */
#include "modes/workout_options.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/system.hpp"
#include "host/host.hpp"
#include "modes/workout.hpp"
#include "tests/modes/one_player_game.hpp"
#include "tests/player_numbers.hpp"

namespace qlv {
namespace {

struct WorkoutOptionsRows : tests::OnePlayerGame {
  // Shared with the rows: the Play row writes the chosen play here, and rows built later show it.
  std::shared_ptr<WorkoutOptions::Choice> choice;
  void SetUp() override {
    OnePlayerGame::SetUp();
    // Set before the choice is made, so that the choice is made as it would be inside a workout.
    host.game.set_env("QLVMode", "Workout");
    choice = std::make_shared<WorkoutOptions::Choice>(
        WorkoutOptions::ChoiceOf(sys.context<ModesContext>()));
  }
  std::vector<Look::ListRow> rows() {
    return WorkoutOptions::Rows(sys.context<ModesContext>(), choice);
  }
  std::vector<std::string> keys() {
    std::vector<std::string> out;
    for (const Look::ListRow& r : rows()) out.push_back(*r.key);
    return out;
  }
  // Gives a copy, since the list is gone when this returns. The copy still works on the shared
  // state, so its adjust has its full effect.
  Look::ListRow row(const std::string& key) {
    for (Look::ListRow& r : rows())
      if (r.key == key) return r;
    ADD_FAILURE() << "no row " << key;
    return {};
  }
};

TEST_F(WorkoutOptionsRows, EachGoalHasItsAmountRowAndAGuestItsNote) {
  struct Case {
    const char* goal;
    std::vector<std::string> keys;
  };
  // The amount row follows the goal: calories, minutes, or none at all.
  const Case cases[] = {
      {"Calories", {"WeightP1", "GoalP1", "CaloriesP1", "SimpleP1", "GuestP1", "Play", "Start"}},
      {"Time", {"WeightP1", "GoalP1", "TimeP1", "SimpleP1", "GuestP1", "Play", "Start"}},
      {"None", {"WeightP1", "GoalP1", "SimpleP1", "GuestP1", "Play", "Start"}},
  };
  for (const Case& c : cases) {
    Workout::SetGoal(sys.context<ModesContext>(), P1, c.goal);
    EXPECT_EQ(keys(), c.keys) << c.goal;
  }
  const Look::ListRow guest = row("GuestP1");
  EXPECT_TRUE(guest.info);
  // The guest's note is there to be read, so the cursor passes over it.
  EXPECT_FALSE(Look::Selectable(&guest));
  EXPECT_FALSE(row("WeightP1").tag);  // one player: no tags
  EXPECT_TRUE(row("Start").accent);
  EXPECT_EQ(row("SimpleP1").data.as_text(), "SimpleStepsAbout");
}

TEST_F(WorkoutOptionsRows, TheRowsStepAndHoldAtTheirEnds) {
  Workout::SetWeight(sys.context<ModesContext>(), P1, 500);
  // Weight moves in steps of 5 between 5 and 500, and a step past an end leaves it where it is.
  row("WeightP1").adjust(1);
  EXPECT_EQ(Workout::Weight(sys.context<ModesContext>(), P1), 500);
  Workout::SetWeight(sys.context<ModesContext>(), P1, 5);
  row("WeightP1").adjust(-1);
  EXPECT_EQ(Workout::Weight(sys.context<ModesContext>(), P1), 5);
  row("WeightP1").adjust(1);
  EXPECT_EQ(Workout::Weight(sys.context<ModesContext>(), P1), 10);
  Workout::SetGoalCalories(sys.context<ModesContext>(), P1, 1000);
  row("CaloriesP1").adjust(1);
  EXPECT_EQ(Workout::GoalCalories(sys.context<ModesContext>(), P1), 1000);
  // The goal steps round its kinds, wrapping.
  Workout::SetGoal(sys.context<ModesContext>(), P1, "Calories");
  // The kinds go Calories, Time, None, so one step back from the first comes to the last.
  row("GoalP1").adjust(-1);
  EXPECT_EQ(Workout::Goal(sys.context<ModesContext>(), P1), "None");
  row("GoalP1").adjust(1);
  EXPECT_EQ(Workout::Goal(sys.context<ModesContext>(), P1), "Calories");
  // Pressing the row and stepping it both switch the setting over: the press turns it on, the step
  // turns it off.
  row("SimpleP1").action(P1);
  EXPECT_TRUE(Workout::SimpleSteps(sys.context<ModesContext>(), P1));
  row("SimpleP1").adjust(1);
  EXPECT_FALSE(Workout::SimpleSteps(sys.context<ModesContext>(), P1));
}

TEST_F(WorkoutOptionsRows, TwoPlayersAreTaggedAndPlayAndStartComeOnce) {
  host.game.join_player(P2);
  ASSERT_TRUE(host.game.set_style("versus"));
  // All rows of player 1 come before those of player 2. Neither has chosen a goal, so both get the
  // row for calories, the default.
  const std::vector<std::string> expected{"WeightP1", "GoalP1",   "CaloriesP1", "SimpleP1",
                                          "GuestP1",  "WeightP2", "GoalP2",     "CaloriesP2",
                                          "SimpleP2", "GuestP2",  "Play",       "Start"};
  EXPECT_EQ(keys(), expected);
  ASSERT_TRUE(row("GoalP2").tag);
  EXPECT_EQ(row("GoalP2").tag->text, "P2");
}

TEST_F(WorkoutOptionsRows, ThePlayRowOffersWhatCanBePlayed) {
  // The demo has a nonstop and an endless course.
  EXPECT_EQ(choice->offered, (std::vector<std::string>{"Songs", "Courses", "Endless"}));
  EXPECT_EQ(choice->play, "Songs");
  // The plays wrap as well: one back from Songs is Endless, the last one offered.
  row("Play").adjust(-1);
  EXPECT_EQ(choice->play, "Endless");
  EXPECT_EQ(row("Play").value, host.theme.get_string("QLVWorkout", "PlayEndless"));
  // Only songs offered: the row has nothing to step, but the cursor may rest on it.
  choice->offered = {"Songs"};
  choice->play = "Songs";
  const Look::ListRow only = row("Play");
  EXPECT_FALSE(only.adjust);
  EXPECT_TRUE(Look::Selectable(&only));
  // The play of the current play mode is the one chosen as the screen opens.
  host.game.set_play_mode(PlayMode::Nonstop);
  EXPECT_EQ(WorkoutOptions::ChoiceOf(sys.context<ModesContext>()).play, "Courses");
}

TEST(WorkoutOptionsLayout, TheAboutPanelStandsUnderTheRowsKeptRoomFor) {
  WorkoutOptions::Layout l;
  l.top = 72 + 15;
  l.row_h = 30;
  l.hints_y = 462;
  l.about_h = 76;
  l.count = 9;
  // 7 and 1 make 8, which fits; 12 and 2 would make 14 and are held to the count of 9.
  EXPECT_EQ(WorkoutOptions::Most(l, 7, 1), 8);
  EXPECT_EQ(WorkoutOptions::Most(l, 12, 2), 9);
  // Comes to 87 + 225 + 64 = 376, where 38 is half of about_h, so this is the middle of the panel.
  EXPECT_DOUBLE_EQ(WorkoutOptions::AboutY(l, 8), 87 + 7.5 * 30 + 8 + 18 + 38);
  // Twenty rows would put it at 736, far below the hints, so it stops at 404 instead.
  EXPECT_DOUBLE_EQ(WorkoutOptions::AboutY(l, 20), 462 - 20 - 38);
}

}  // namespace
}  // namespace qlv
