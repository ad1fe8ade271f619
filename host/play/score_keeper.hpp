#pragma once
// The host's score keeper: what one player's judgments come to over a stage. It keeps the
// player's life meter (the engine's stock one), health, combo and dance points, and counts each
// judgment into the stage's statistics, by judgment kind. It tells what changed and sends
// nothing itself; the gameplay screen turns the changes into the engine's messages.

#include <cstddef>
#include <optional>

#include "host/play/time_life.hpp"
#include "platform/gameplay.hpp"
#include "platform/judgment.hpp"
#include "platform/stages.hpp"

namespace qlv::host {

// What each judgment gives the life meter or takes from it.
double LifeDelta(TapResult r);
// A judgment's dance points; a note is worth 5 at best.
double DancePoints(TapResult r);
// The health of a life meter's level.
HealthState HealthOf(double life);

// Whether a play counts as disqualified from ranking: only under the engine's Disqualification
// preference, and then when a modifier adds or removes notes or the player is not the one
// stepping (autoplay, the computer).
bool Disqualifies(bool disqualification, const PlayerOptions& options, PlayerController who);

class ScoreKeeper {
 public:
  // Keeps the score into the statistics (emptied first); the player's possible dance points
  // come later, with the chart.
  explicit ScoreKeeper(PlayerStageStats& stats);

  PlayerStageStats& stats() { return *stats_; }
  double life() const { return life_; }
  HealthState health() const { return health_; }
  bool dead() const { return health_ == HealthState::Dead; }
  int combo() const { return combo_; }
  int misses() const { return misses_; }
  // The worst grade of a tap so far (1 to 5, misses aside) and whether a full combo is still on.
  int worst() const { return worst_; }
  bool full_combo() const { return !combo_broken_; }
  double dance_points() const { return dance_points_; }
  double possible_points() const { return possible_points_; }
  void set_possible_points(double points) {
    possible_points_ = points;
    stats_->possible_dance_points = points;
  }

  struct LifeChange {
    bool life = false, health = false;
    double seconds = 0;  // on the time life meter: what the change gave (below 0: took)
  };
  // The combo as a tap's judgment left it.
  struct Combo {
    int combo = 0, before = 0, misses = 0, worst = 1;
    bool full = true;
  };
  // What one judgment came to.
  struct Counted {
    LifeChange drained;          // the meter emptied before the judgment counted
    std::optional<Combo> combo;  // a tap's judgment: the combo moved
    LifeChange life;
  };
  // Counts a judgment: a tap's result, a hold's or a mine's, and what it does to the life meter
  // (the combo changes with every tap's judgment, never with a hold's or a mine's). `drain`
  // empties the meter first (a scripted failure).
  Counted count(const JudgmentEvent& e, bool roll, bool drain = false);
  // What the judgment does to the life meter.
  static double LifeDeltaOf(const JudgmentEvent& e);

  // Moves the life meter (held to 0 to 1) and with it the health; a failed player's meter stays
  // empty. Failing marks the statistics failed.
  LifeChange change_life(double delta);

  // Whether an empty meter fails the player (the player's fail type is not FailType_Off); when
  // it does not, the meter rests empty in danger and the player plays on.
  void set_fails(bool fails) { fails_ = fails; }

  // From now on the life is time (a Survival course): the clock starts empty, each judgment
  // gives or takes what `gains` says, and the meter shows the seconds left over
  // kTimeLifeFullSeconds. The seconds left are kept in the statistics too.
  void use_time_life(const TimeGains& gains);
  bool timed() const { return timed_; }
  double seconds_left() const { return seconds_; }
  // Adds seconds to the clock (a song's gain) or takes them (below 0: the clock running down);
  // the health follows, and an empty clock fails the player.
  LifeChange change_seconds(double delta);

  // Samples the life into the statistics' life record at the stage's second `at`: the first
  // sample, and then one whenever the meter stands elsewhere than at the last sample.
  void record_life(double at);
  // Room for that many more samples, so that sampling during the song makes nothing.
  void reserve_life(std::size_t more);

 private:
  void count_dance_points(double points);
  // The health as the meter now stands; whether it changed. Failing marks the statistics failed.
  bool settle_health();
  Combo count_combo(TapResult r);

  PlayerStageStats* stats_;
  double life_ = 0.5;
  HealthState health_ = HealthState::Alive;
  int combo_ = 0, misses_ = 0, worst_ = 1;
  bool combo_broken_ = false;
  double dance_points_ = 0, possible_points_ = 0;
  bool timed_ = false, fails_ = true;
  TimeGains gains_;
  double seconds_ = 0;
};

}  // namespace qlv::host
