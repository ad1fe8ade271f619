#pragma once
// The players and their sides: who is joined, who plays, who leads, and their profiles.

#include <optional>
#include <string>

#include "platform/types.hpp"
#include "platform/workouts.hpp"

namespace qlv {

struct ProfileInfo {
  bool persistent = false;
  std::string dir;  // virtual folder of the profile
  std::string display_name;
  bool ignore_step_count_calories = false;
  std::string id;       // a local profile's ID, the last folder name of `dir`; empty otherwise
  std::string guid;     // the profile's own unique code; empty when it has none
  int total_songs = 0;  // songs played with the profile
  double calories_today = 0;                // calories burned today, as the profile counted them
  WorkoutProfile workout{};                 // the profile's weight and workout goal
  std::string last_used_high_score_name{};  // the name last entered for its high scores
};

class Players {
 public:
  virtual ~Players() = default;
  virtual bool is_human_player(PlayerNumber pn) const = 0;
  virtual bool is_player_enabled(PlayerNumber pn) const = 0;
  virtual bool is_side_joined(PlayerNumber pn) const = 0;
  virtual PlayerNumber master_player() const = 0;
  virtual PlayerController controller(PlayerNumber pn) const = 0;
  virtual void join_player(PlayerNumber pn) = 0;
  // Joins the player as their press of Start would, answering whether they joined (or were
  // already): the engine may refuse, as a machine short of a credit's coins does.
  virtual bool join_from_input(PlayerNumber pn) {
    join_player(pn);
    return is_side_joined(pn);
  }
  virtual void unjoin_player(PlayerNumber pn) = 0;
  virtual std::optional<ProfileInfo> profile(PlayerNumber pn) const = 0;
  // The game ends at once: nobody joined, no profiles, style, song or charts.
  virtual void reset_game() {
    for (PlayerNumber pn : kPlayers) unjoin_player(pn);
  }
};

}  // namespace qlv
