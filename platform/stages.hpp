#pragma once
// The stages: how many each player has left, and the statistics of the stage being played.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/types.hpp"

namespace qlv {

// One player's statistics of the stage being played or just played.
struct PlayerStageStats {
  std::map<std::string, int, std::less<>> tap_note_scores;  // "W1".."W5", "Miss", "HitMine", ...
  double radar_actual_holds = 0;                            // holds held
  double radar_actual_rolls = 0;                            // rolls held
  double radar_actual_mines = 0;                            // mines avoided
  bool failed = false;
  double percent_dp = 0;  // the share of the dance points earned, 0 to 1
  int score = 0;          // the Score field of the play's high score
  int tap_count(std::string_view judgment) const {
    auto it = tap_note_scores.find(judgment);
    return it == tap_note_scores.end() ? 0 : it->second;
  }
};

class Stages {
 public:
  virtual ~Stages() = default;
  virtual int stages_left(PlayerNumber pn) const = 0;  // as the engine counts them
  virtual void add_stage_to_player(PlayerNumber pn) = 0;
  virtual const PlayerStageStats& current_stage_stats(PlayerNumber pn) const = 0;
};

}  // namespace qlv
