#include "host/play/score_keeper.hpp"

#include <algorithm>

namespace qlv::host {

double LifeDelta(TapResult r) {
  switch (r) {
    case TapResult::W1:
    case TapResult::W2:
      return 0.008;
    case TapResult::W3:
      return 0.004;
    case TapResult::W4:
      return 0;
    case TapResult::W5:
      return -0.04;
    case TapResult::Miss:
      return -0.08;
    case TapResult::HitMine:
      return -0.16;
    default:
      return 0;
  }
}

double DancePoints(TapResult r) {
  switch (r) {
    case TapResult::W1:
      return 5;
    case TapResult::W2:
      return 4;
    case TapResult::W3:
      return 2;
    case TapResult::W5:
    case TapResult::HitMine:
      return -6;
    case TapResult::Miss:
      return -12;
    default:
      return 0;
  }
}

HealthState HealthOf(double life) {
  if (life <= 0) return HealthState::Dead;
  if (life < 0.25) return HealthState::Danger;
  if (life >= 1) return HealthState::Hot;
  return HealthState::Alive;
}

ScoreKeeper::ScoreKeeper(PlayerStageStats& stats) : stats_(&stats) {
  stats = PlayerStageStats{};
}

int ScoreKeeper::count(const JudgmentEvent& e, bool roll) {
  const int before = combo_;
  PlayerStageStats& s = *stats_;
  if (e.hold) {
    if (*e.hold == HoldResult::Held) {
      (roll ? s.radar_actual_rolls : s.radar_actual_holds) += 1;
      count_dance_points(5);
    }
  } else if (e.note_count > 0 && e.notes[0].type == NoteType::Mine) {
    if (e.tap == TapResult::HitMine) {
      ++s.tap_note_scores[e.tap];
      count_dance_points(DancePoints(e.tap));
    } else {
      s.radar_actual_mines += 1;
    }
  } else {
    ++s.tap_note_scores[e.tap];
    count_dance_points(DancePoints(e.tap));
    count_combo(e.tap);
  }
  return before;
}

double ScoreKeeper::LifeDeltaOf(const JudgmentEvent& e) {
  if (e.hold) return *e.hold == HoldResult::Held ? 0.008 : -0.08;
  return LifeDelta(e.tap);
}

void ScoreKeeper::count_dance_points(double points) {
  dance_points_ += points;
  stats_->percent_dp =
      possible_points_ > 0 ? std::clamp(dance_points_ / possible_points_, 0.0, 1.0) : 0.0;
}

void ScoreKeeper::count_combo(TapResult r) {
  const int grade = GradeOf(r);
  if (grade >= 1 && grade <= 3) {
    ++combo_;
    misses_ = 0;
  } else if (r == TapResult::Miss) {
    combo_ = 0;
    ++misses_;
  } else {
    combo_ = 0;
    misses_ = 0;
  }
  if (grade == 0 || grade > 3) combo_broken_ = true;
  stats_->max_combo = std::max(stats_->max_combo, combo_);
  worst_ = std::max(worst_, grade);
}

ScoreKeeper::LifeChange ScoreKeeper::change_life(double delta) {
  LifeChange out;
  if (dead()) return out;  // a failed player's meter stays empty
  const double before = life_;
  life_ = std::clamp(life_ + delta, 0.0, 1.0);
  out.life = life_ != before;
  const HealthState health = HealthOf(life_);
  if (health == health_) return out;
  health_ = health;
  out.health = true;
  if (dead()) stats_->failed = true;
  return out;
}

}  // namespace qlv::host
