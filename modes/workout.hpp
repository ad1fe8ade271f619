#pragma once
// Workout, the fitness play mode: each player's weight and goal (calories, minutes or none) kept
// in their profile, the calories and time of the session since it began, and the steps that
// begin a workout, go on after each result, stop an endless course at the goal and leave. Its
// shown texts are the language strings of section "QLVWorkout".

#include <array>
#include <optional>
#include <string>

#include "platform/types.hpp"

namespace qlv {
class System;
}

namespace qlv::Workout {

struct Range {
  double min, max, step, fallback;
};
inline constexpr Range Pounds{5, 500, 5, 100};
inline constexpr Range Calories{30, 1000, 10, 150};
inline constexpr Range Minutes{5, 60, 1, 10};

// Rounded to the nearest multiple of the step (halves upward), then held to min and max.
double RoundInto(double value, const Range& range);

inline constexpr std::array<const char*, 3> Goals{"Calories", "Time", "None"};
inline constexpr std::array<const char*, 3> Plays{"Songs", "Courses", "Endless"};

bool On(const System& sys);
// Why a workout cannot be played here ("NeedsNewerGame", "NeedsFreePlay"), or nothing.
std::optional<std::string> Unavailable(const System& sys);
// The Workout choice's game command.
std::string Choice(const System& sys);

// The profile's values, read range-checked (a stored value outside its range is reported once
// and read as the rules say: the weight held to its range, a goal outside it as its default).
double Weight(System& sys, PlayerNumber pn);
void SetWeight(System& sys, PlayerNumber pn, double pounds);
std::string Goal(System& sys, PlayerNumber pn);
void SetGoal(System& sys, PlayerNumber pn, const std::string& goal);
double GoalCalories(System& sys, PlayerNumber pn);
void SetGoalCalories(System& sys, PlayerNumber pn, double calories);
double GoalMinutes(System& sys, PlayerNumber pn);
void SetGoalMinutes(System& sys, PlayerNumber pn, double minutes);
// Simple Steps: the engine's Little modifier at the preferred level.
bool SimpleSteps(const System& sys, PlayerNumber pn);
void SetSimpleSteps(System& sys, PlayerNumber pn, bool on);
// What the workout plays, by the play mode.
std::string Play(const System& sys);
void SetPlay(System& sys, const std::string& play);

std::string WeightText(double pounds);
std::string GoalText(System& sys, PlayerNumber pn);
std::string Clock(double seconds);

double SessionCalories(const System& sys, PlayerNumber pn, bool playing);
double SessionSeconds(const System& sys, bool playing);
// How far toward the goal, 0 or more; nothing without a goal or without the engine's count.
std::optional<double> Progress(System& sys, PlayerNumber pn);

// The options screen's Start: the profiles' values stored as read and saved, the session
// begun, the temporary event mode on, the play mode set.
void Begin(System& sys, const std::string& play);
// The options screen's Back: answers the next screen.
std::string Leave(System& sys);
std::string AfterResults(System& sys);
bool StopCourseEarly(const System& sys);
// As a gameplay screen comes on, in a workout: nobody fails.
void SetUpGameplay(System& sys);

// Defines the Workout's functions over the stock ones.
void DefineWorkout(System& sys);

}  // namespace qlv::Workout
