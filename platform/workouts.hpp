#pragma once
// What the engine keeps for workouts: each player's weight and goal in their profile, the
// calories and seconds of the stages played since the statistics were last reset, and how far
// each player is toward the goal. A build without it offers no workout.

#include "platform/types.hpp"

namespace qlv {

// A profile's workout settings as the engine stores them; unset numbers are 0.
struct WorkoutProfile {
  double weight_pounds = 0;
  int goal_type = 0;  // 0 calories, 1 time, 2 none
  double goal_calories = 0;
  double goal_seconds = 0;
  friend bool operator==(const WorkoutProfile&, const WorkoutProfile&) = default;
};

class Workouts {
 public:
  virtual ~Workouts() = default;
  // The settings of the player's profile (a player without one: all unset).
  virtual WorkoutProfile profile_settings(PlayerNumber pn) const = 0;
  // Sets them on the player's profile, in memory; a guest keeps them for the game alone.
  virtual void set_profile_settings(PlayerNumber pn, const WorkoutProfile& settings) = 0;
  // Saves the player's profile now; false when it has none that persists or it fails.
  virtual bool save_profile(PlayerNumber pn) = 0;
  // Empties the statistics of the stages played: a session starts from nothing.
  virtual void reset_stage_stats() = 0;
  // The calories the player burned in the stages played since the reset, and, with `playing`,
  // in the stage under way.
  virtual double session_calories(PlayerNumber pn, bool playing) const = 0;
  // The gameplay seconds of those stages, the same for every player.
  virtual double session_seconds(bool playing) const = 0;
  // How far the player is toward the profile's goal over the session (the stage under way
  // counted during gameplay): 1 or more once it is met. The engine's GetGoalPercentComplete.
  virtual double goal_percent_complete(PlayerNumber pn) const = 0;
  // Whether the goal is met; true for a player without a goal.
  virtual bool is_goal_complete(PlayerNumber pn) const = 0;
};

}  // namespace qlv
