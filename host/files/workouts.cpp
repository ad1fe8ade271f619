/*
 * Works out calories and goal progress by combining each player's settings with the session totals
 * of the game state, taking the settings from the player's profile or, without one, from a guest
 * slot kept here.
 */
#include "host/files/workouts.hpp"

#include "host/files/profiles.hpp"
#include "host/game_state.hpp"

namespace qlv::host {

double HostWorkouts::CaloriesPerStep(double weight_pounds) {
  // At 150 pounds a step burns 0.09 calories, so 200 steps burn 18.
  return 0.0006 * (weight_pounds > 0 ? weight_pounds : 100);
}

WorkoutProfile HostWorkouts::profile_settings(PlayerNumber pn) const {
  if (const auto profile = game_.profile(pn)) return profile->workout;
  return guests_[static_cast<std::size_t>(pn)];
}

void HostWorkouts::set_profile_settings(PlayerNumber pn, const WorkoutProfile& settings) {
  // This is a copy, so the changed profile has to be handed back with set_profile to take effect.
  std::optional<ProfileInfo> profile = game_.profile(pn);
  if (!profile) {
    guests_[static_cast<std::size_t>(pn)] = settings;
    return;
  }
  profile->workout = settings;
  game_.set_profile(pn, profile);
}

bool HostWorkouts::save_profile(PlayerNumber pn) {
  return profiles_.save_player(pn);
}

void HostWorkouts::reset_stage_stats() {
  game_.reset_session();
}

double HostWorkouts::session_calories(PlayerNumber pn, bool playing) const {
  return game_.session_steps(pn, playing) * CaloriesPerStep(profile_settings(pn).weight_pounds);
}

double HostWorkouts::session_seconds(bool playing) const {
  return game_.session_seconds(playing);
}

// Returns a fraction, not a percentage: 50 of 200 calories gives 0.25, and it may pass 1. A goal
// of zero gives 0 instead of dividing by it.
double HostWorkouts::goal_percent_complete(PlayerNumber pn) const {
  const WorkoutProfile w = profile_settings(pn);
  const bool playing = game_.stage_under_way();
  if (w.goal_type == 1) return w.goal_seconds > 0 ? session_seconds(playing) / w.goal_seconds : 0;
  if (w.goal_type == 2) return 0;
  return w.goal_calories > 0 ? session_calories(pn, playing) / w.goal_calories : 0;
}

bool HostWorkouts::is_goal_complete(PlayerNumber pn) const {
  // Goal type 2 is decided here because its progress is reported as 0 and would not reach 1.
  if (profile_settings(pn).goal_type == 2) return true;
  return goal_percent_complete(pn) >= 1;
}

}  // namespace qlv::host
