#pragma once
// The host's side of the gameplay screen's services: each player's life meter and health as the
// gameplay screen keeps them, failing, the play's score, and the per-player graphics the system
// registers by name for the screen to load into each player's frame.

#include <array>
#include <map>
#include <optional>
#include <string>

#include "host/listener_list.hpp"
#include "host/play/battle.hpp"
#include "platform/gameplay.hpp"
#include "platform/judgment.hpp"

namespace qlv {
class Multiplayer;
}  // namespace qlv

namespace qlv::host {

class HostGameState;
class HostHighScores;
class HostNoteSkins;
class HostPreferences;

class HostGameplay : public Gameplay {
 public:
  HostGameplay(HostGameState& game, const HostPreferences& prefs,
               HostHighScores* high_scores = nullptr, const HostNoteSkins* noteskins = nullptr)
      : game_(game), prefs_(prefs), high_scores_(high_scores), noteskins_(noteskins) {}
  // The noteskins the note fields are drawn with; null draws them plain.
  const HostNoteSkins* noteskins() const { return noteskins_; }
  // The preferences the gameplay screen judges by (the timing windows).
  const HostPreferences& prefs() const { return prefs_; }
  // The session service a song played together follows: the gameplay screen holds the song's
  // start until the room's first beat. Null outside playing together.
  void set_session(const Multiplayer* session) { session_ = session; }
  const Multiplayer* session() const { return session_; }

  std::optional<double> life(PlayerNumber pn) const override { return life_[idx(pn)]; }
  HealthState health(PlayerNumber pn) const override { return health_[idx(pn)]; }
  std::optional<bool> gave_up() const override { return gave_up_; }
  void fail_player(PlayerNumber pn) override;
  void set_play_score(PlayerNumber pn, int score) override;
  double percent_dance_points(PlayerNumber pn) const override;
  void set_routine_score(int score) override;
  bool profile_persistent(PlayerNumber pn) const override;
  std::vector<KeptHighScore> high_scores(PlayerNumber pn) const override;
  Subscription add_player_graphic(const std::string& name, PlayerGraphicFactory factory) override;
  const Song* next_course_song() const override { return next_course_song_; }
  void set_next_course_song(const Song* song) { next_course_song_ = song; }

  // The Battle's state, answered while a Battle's stage is played (the gameplay screen keeps it);
  // the tug's share is answered on after the stage ended, until another stage begins.
  std::optional<double> tug_life_percent_p1() const override {
    return battle_on_ || battle_ended_ ? std::optional<double>(battle_.tug_p1()) : std::nullopt;
  }
  double attack_level(PlayerNumber pn) const override { return battle_on_ ? battle_.level(pn) : 0; }
  const std::vector<ActiveAttack>* active_attacks(PlayerNumber pn) const override {
    return battle_on_ ? &battle_.attacks(pn) : nullptr;
  }
  bool has_tug_life() const override { return true; }
  bool has_active_attacks() const override { return true; }
  BattleState& battle() { return battle_; }
  // A stage begins, a Battle's or not.
  void set_battle_on(bool on) {
    battle_on_ = on;
    battle_ended_ = false;
  }
  // The stage's screen ended: the tug stands where it was, the meters and attacks are over.
  void end_battle() {
    battle_ended_ = battle_on_ || battle_ended_;
    battle_on_ = false;
  }

  // What the gameplay screen keeps: a meter per player while it is up, nothing else.
  void set_life(PlayerNumber pn, std::optional<double> life) { life_[idx(pn)] = life; }
  void set_health(PlayerNumber pn, HealthState state) { health_[idx(pn)] = state; }
  void set_gave_up(std::optional<bool> gave_up) { gave_up_ = gave_up; }
  // Where the stage's scores go as it ends; null keeps none.
  HostHighScores* score_lists() const { return high_scores_; }
  // An explosion the system asked a player's note field for.
  struct Explosion {
    PlayerNumber pn = PlayerNumber::P1;
    int column = 1;
    TapResult result = TapResult::None;
    bool bright = false;
    friend bool operator==(const Explosion&, const Explosion&) = default;
  };
  void record_explosion(const Explosion& e) { explosions_.push_back(e); }
  const std::vector<Explosion>& explosions() const { return explosions_; }
  void forget_explosions() { explosions_.clear(); }

  // The beat bars the system set on a player's note field: whether they are on, and the alphas
  // of the measure, quarter, eighth and sixteenth lines.
  struct BeatBars {
    bool on = false;
    std::array<double, 4> alphas{};
    friend bool operator==(const BeatBars&, const BeatBars&) = default;
  };
  void set_beat_bars(PlayerNumber pn, const BeatBars& bars) { beat_bars_[idx(pn)] = bars; }
  const BeatBars& beat_bars(PlayerNumber pn) const { return beat_bars_[idx(pn)]; }

  // The graphic registered last under the name; null when none is.
  std::shared_ptr<PlayerGraphicFactory> graphic(std::string_view name) const;

 private:
  const Multiplayer* session_ = nullptr;
  static std::size_t idx(PlayerNumber pn) { return static_cast<std::size_t>(pn); }
  HostGameState& game_;
  const HostPreferences& prefs_;
  HostHighScores* high_scores_;
  const HostNoteSkins* noteskins_;
  std::array<std::optional<double>, 2> life_;
  std::array<HealthState, 2> health_{HealthState::Alive, HealthState::Alive};
  std::optional<bool> gave_up_;
  const Song* next_course_song_ = nullptr;
  BattleState battle_;
  bool battle_on_ = false, battle_ended_ = false;
  std::vector<Explosion> explosions_;
  std::array<BeatBars, 2> beat_bars_{};
  ListenerLists<std::string, PlayerGraphicFactory> graphics_;
};

}  // namespace qlv::host
