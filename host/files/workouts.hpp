#pragma once
// The host's workouts: each side's weight and goal on its profile (a guest keeps them for the
// game), the session's calories and seconds from the game state's count of the steps hit and
// the seconds played since the last reset, and the goal's progress. A step burns
// weight x 0.0006 calories (0.06 for 100 pounds; 100 pounds for a weight not set).

#include <array>

#include "platform/workouts.hpp"

namespace qlv::host {

class HostGameState;
class HostProfiles;

class HostWorkouts : public Workouts {
 public:
  HostWorkouts(HostGameState& game, HostProfiles& profiles) : game_(game), profiles_(profiles) {}
  WorkoutProfile profile_settings(PlayerNumber pn) const override;
  void set_profile_settings(PlayerNumber pn, const WorkoutProfile& settings) override;
  bool save_profile(PlayerNumber pn) override;
  void reset_stage_stats() override;
  double session_calories(PlayerNumber pn, bool playing) const override;
  double session_seconds(bool playing) const override;
  double goal_percent_complete(PlayerNumber pn) const override;
  bool is_goal_complete(PlayerNumber pn) const override;

  static double CaloriesPerStep(double weight_pounds);

 private:
  HostGameState& game_;
  HostProfiles& profiles_;
  std::array<WorkoutProfile, 2> guests_{};
};

}  // namespace qlv::host
