#pragma once
// Workout, the fitness play mode: each player's weight and goal (calories, minutes or none) kept
// in their profile, the calories and time of the session since it began, and the steps that
// begin a workout, go on after each result, stop an endless course at the goal and leave. Its
// shown texts are the language strings of section "QLVWorkout".

#include <array>
#include <optional>
#include <string>

#include "modes/context.hpp"
#include "platform/types.hpp"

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

bool On(const ModesContext& cx);
// Why a workout cannot be played here ("NeedsNewerGame", "NeedsFreePlay"), or nothing.
std::optional<std::string> Unavailable(const ModesContext& cx);
// The Workout choice's game command.
std::string Choice(const ModesContext& cx);

// The profile's values, read range-checked (a stored value outside its range is reported once
// and read as the rules say: the weight held to its range, a goal outside it as its default).
double Weight(const ModesContext& cx, PlayerNumber pn);
void SetWeight(const ModesContext& cx, PlayerNumber pn, double pounds);
std::string Goal(const ModesContext& cx, PlayerNumber pn);
void SetGoal(const ModesContext& cx, PlayerNumber pn, const std::string& goal);
double GoalCalories(const ModesContext& cx, PlayerNumber pn);
void SetGoalCalories(const ModesContext& cx, PlayerNumber pn, double calories);
double GoalMinutes(const ModesContext& cx, PlayerNumber pn);
void SetGoalMinutes(const ModesContext& cx, PlayerNumber pn, double minutes);
// Simple Steps: the engine's Little modifier at the preferred level.
bool SimpleSteps(const ModesContext& cx, PlayerNumber pn);
void SetSimpleSteps(const ModesContext& cx, PlayerNumber pn, bool on);
// What the workout plays, by the play mode.
std::string Play(const ModesContext& cx);
void SetPlay(const ModesContext& cx, const std::string& play);

std::string WeightText(double pounds);
std::string GoalText(const ModesContext& cx, PlayerNumber pn);
std::string Clock(double seconds);

double SessionCalories(const ModesContext& cx, PlayerNumber pn, bool playing);
double SessionSeconds(const ModesContext& cx, bool playing);
// How far toward the goal, 0 or more; nothing without a goal or without the engine's count.
std::optional<double> Progress(const ModesContext& cx, PlayerNumber pn);

// The options screen's Start: the profiles' values stored as read and saved, the session
// begun, the temporary event mode on, the play mode set.
void Begin(const ModesContext& cx, const std::string& play);
// The options screen's Back: answers the next screen.
std::string Leave(const ModesContext& cx);
std::string AfterResults(const ModesContext& cx);
bool StopCourseEarly(const ModesContext& cx);
// As a gameplay screen comes on, in a workout: nobody fails.
void SetUpGameplay(const ModesContext& cx);

// Defines the Workout's functions over the stock ones.
void DefineWorkout(const ModesContext& cx);

}  // namespace qlv::Workout
