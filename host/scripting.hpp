#pragma once
// What a scenario scripts for the stand-in screens to find: the song and chart the next song
// selection picks, the style the next style selection sets, what a player's next stage
// records, and whether that player fails it. Each script is used once, by the screen that
// reads it. Without a script song selection takes the library's songs in turn.

#include <array>
#include <optional>
#include <string>

#include "platform/game_state.hpp"

namespace qlv::host {

class Scripting {
 public:
  struct Preselection {
    std::string song_dir;                   // "Group/Song"
    std::optional<std::string> difficulty;  // "Hard" or "Difficulty_Hard"
  };

  void preselect(std::string song_dir, std::optional<std::string> difficulty = std::nullopt);
  void choose_style(std::string style);
  // What the next stage of this player records (instead of every tap W1).
  void script_judgments(PlayerNumber pn, PlayerStageStats stats);
  void fail_next_stage(PlayerNumber pn);

  std::optional<Preselection> take_preselection();
  std::optional<std::string> take_style();
  std::optional<PlayerStageStats> take_judgments(PlayerNumber pn);
  bool take_fail(PlayerNumber pn);
  // The index of the song a song selection without a script picks; counts up.
  int next_round_robin() { return round_robin_++; }

 private:
  std::optional<Preselection> preselection_;
  std::optional<std::string> style_;
  std::array<std::optional<PlayerStageStats>, 2> judgments_;
  std::array<bool, 2> fail_next_{false, false};
  int round_robin_ = 0;
};

}  // namespace qlv::host
