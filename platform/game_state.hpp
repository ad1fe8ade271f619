#pragma once
// The engine's current game: players and sides, money, style, modes, songs, options, stages.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/songs.hpp"
#include "platform/types.hpp"

namespace qlv {

// One player's statistics of the stage being played or just played.
struct PlayerStageStats {
  std::map<std::string, int, std::less<>> tap_note_scores;  // "W1".."W5", "Miss", "HitMine", ...
  double radar_actual_holds = 0;                            // holds held
  double radar_actual_rolls = 0;                            // rolls held
  double radar_actual_mines = 0;                            // mines avoided
  bool failed = false;
  int tap_count(std::string_view judgment) const {
    auto it = tap_note_scores.find(judgment);
    return it == tap_note_scores.end() ? 0 : it->second;
  }
};

struct ProfileInfo {
  bool persistent = false;
  std::string dir;  // virtual folder of the profile
  std::string display_name;
  bool ignore_step_count_calories = false;
};

class GameState {
 public:
  virtual ~GameState() = default;

  // Players and sides.
  virtual bool is_human_player(PlayerNumber pn) const = 0;
  virtual bool is_player_enabled(PlayerNumber pn) const = 0;
  virtual bool is_side_joined(PlayerNumber pn) const = 0;
  virtual PlayerNumber master_player() const = 0;
  virtual PlayerController controller(PlayerNumber pn) const = 0;
  virtual void join_player(PlayerNumber pn) = 0;
  virtual void unjoin_player(PlayerNumber pn) = 0;
  virtual std::optional<ProfileInfo> profile(PlayerNumber pn) const = 0;

  // Money and machine.
  virtual CoinMode coin_mode() const = 0;
  virtual int coins() const = 0;
  virtual Premium premium() const = 0;
  virtual bool is_event_mode() const = 0;  // the preference or the temporary event mode
  virtual void set_temporary_event_mode(bool on) = 0;

  // Game, style and modes.
  virtual std::optional<std::string> current_game() const = 0;  // "dance", "pump", ...
  virtual const Style* current_style() const = 0;
  virtual bool set_style(const std::string& name) = 0;
  virtual PlayMode play_mode() const = 0;
  virtual bool is_course_mode() const = 0;

  // Songs and charts.
  virtual const Song* current_song() const = 0;
  virtual void set_current_song(const Song* song) = 0;
  virtual const Steps* current_steps(PlayerNumber pn) const = 0;
  virtual void set_current_steps(PlayerNumber pn, const Steps* steps) = 0;
  virtual const Trail* current_trail(PlayerNumber pn) const = 0;
  // The engine's own measure of a song: long and marathon versions by music length.
  virtual bool is_long_ver(const Song& song) const = 0;
  virtual bool is_marathon_ver(const Song& song) const = 0;

  // Stages.
  virtual int stages_left(PlayerNumber pn) const = 0;  // as the engine counts them
  virtual void add_stage_to_player(PlayerNumber pn) = 0;
  virtual const PlayerStageStats& current_stage_stats(PlayerNumber pn) const = 0;

  // Options.
  virtual const PlayerOptions& player_options(PlayerNumber pn, ModsLevel level) const = 0;
  virtual void set_player_options(PlayerNumber pn, ModsLevel level, const PlayerOptions& o) = 0;
  // The options as the engine lists them in words ("1.5x", "Overhead", "FailOff", "50% Mini").
  virtual std::vector<std::string> player_options_words(PlayerNumber pn, ModsLevel level) const = 0;

  // The environment table and the statistics prefix.
  virtual std::optional<std::string> env(const std::string& key) const = 0;
  virtual void set_env(const std::string& key, const std::string& value) = 0;
  virtual std::string stats_prefix() const = 0;
  virtual void set_stats_prefix(const std::string& prefix) = 0;
};

}  // namespace qlv
