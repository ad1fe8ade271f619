/*
 * Turns one player's judgments into life, health, combo and dance points, writes them into the
 * statistics it was given and hands back what changed. A judgment is counted as a hold's end, a
 * mine or a tap, then moves either the life meter or, once time life is on, the clock. Both ways
 * end in the same health check, and once that finds the player dead, neither moves again. The
 * percentage stays 0 until the possible points are set, so they belong before the first judgment.
 */
#include "host/play/score_keeper.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace qlv::host {

namespace {

enum class ComboEffect { Breaks, Continues, Misses };

// What each judgment is worth: to the life meter (the engine's stock one), in dance points (a
// note is worth 5 at best), to the combo, and its grade (1 to 5 for W1 to W5, else 0).
struct Worth {
  double life = 0, points = 0;
  ComboEffect combo = ComboEffect::Breaks;
  int grade = 0;
};

// Results not assigned here, such as CheckpointMiss, keep the defaults: no life, no points, grade
// 0 and a broken combo.
constexpr std::array<Worth, kTapResultCount> kWorth = [] {
  std::array<Worth, kTapResultCount> w{};
  auto at = [&w](TapResult r) -> Worth& { return w[static_cast<std::size_t>(r)]; };
  at(TapResult::W1) = {0.008, 5, ComboEffect::Continues, 1};
  at(TapResult::W2) = {0.008, 4, ComboEffect::Continues, 2};
  at(TapResult::W3) = {0.004, 2, ComboEffect::Continues, 3};
  at(TapResult::W4) = {0, 0, ComboEffect::Breaks, 4};
  at(TapResult::W5) = {-0.04, -6, ComboEffect::Breaks, 5};
  at(TapResult::Miss) = {-0.08, -12, ComboEffect::Misses, 0};
  at(TapResult::HitMine) = {-0.16, -6, ComboEffect::Breaks, 0};
  return w;
}();

const Worth& WorthOf(TapResult r) {
  return kWorth[static_cast<std::size_t>(r)];
}

// Modifiers that add notes to a chart or take some away.
constexpr std::string_view kNoteChangingMods[] = {
    "Wide",    "Skippy",    "Quick",   "Echo",    "BMRize",    "Stomp",   "Big",     "Little",
    "NoHolds", "NoStretch", "NoHands", "NoJumps", "NoFakes",   "NoLifts", "NoQuads", "NoRolls",
    "NoMines", "Planted",   "Floored", "Twister", "HoldRolls", "Mines",
};

}  // namespace

bool Disqualifies(bool disqualification, const PlayerOptions& options, PlayerController who) {
  // The preference is asked first: with it off, even autoplay counts.
  if (!disqualification) return false;
  if (who != PlayerController::Human) return true;
  for (std::string_view mod : kNoteChangingMods)
    if (options.on(mod)) return true;
  return false;
}

double LifeDelta(TapResult r) {
  return WorthOf(r).life;
}

double DancePoints(TapResult r) {
  return WorthOf(r).points;
}

HealthState HealthOf(double life) {
  // Bounds matter: exactly 0.25 is Alive, and 0 has to be caught before the Danger test, which it
  // would also pass.
  if (life <= 0) return HealthState::Dead;
  if (life < 0.25) return HealthState::Danger;
  if (life >= 1) return HealthState::Hot;
  return HealthState::Alive;
}

// Only the address is kept, so the statistics must outlive the keeper.
ScoreKeeper::ScoreKeeper(PlayerStageStats& stats) : stats_(&stats) {
  stats = PlayerStageStats{};
}

ScoreKeeper::Counted ScoreKeeper::count(const JudgmentEvent& e, bool roll, bool drain) {
  Counted out;
  // If this fails the player, the judgment still counts for points and combo below, but its own
  // life change comes back empty.
  if (drain) out.drained = change_life(-life_);
  PlayerStageStats& s = *stats_;
  if (e.hold) {
    // The possible points grow by 5 even for a hold let go, which earns nothing.
    s.current_possible_dance_points += 5;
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
    s.current_possible_dance_points += 5;
    ++s.tap_note_scores[e.tap];
    // A hand (a row of three notes or more) counts once it is stepped on, however well.
    if (e.note_count >= 3 && e.tap != TapResult::Miss) s.radar_actual_hands += 1;
    count_dance_points(DancePoints(e.tap));
    out.combo = count_combo(e.tap);
  }
  if (timed_) {
    const double gain =
        e.hold ? (*e.hold == HoldResult::Held ? gains_.held : gains_.let_go) : gains_.of(e.tap);
    // An already dead player gets an empty change here, so the line below reports life only while
    // the player lives and for the judgment that empties the clock.
    out.life = change_seconds(gain);
    // Every judged step is a change of the clock's, even one that gives nothing.
    out.life.life = !dead() || out.life.health;
  } else {
    out.life = change_life(LifeDeltaOf(e));
  }
  return out;
}

// Call before the first song's gain: while the player can fail, any change that leaves the clock
// at 0, even one of 0 seconds, fails them.
void ScoreKeeper::use_time_life(const TimeGains& gains) {
  timed_ = true;
  gains_ = gains;
  seconds_ = 0;
  stats_->life_remaining_seconds = 0;
  life_ = 0;
  // An empty clock before the first song's seconds is not yet a failure.
  health_ = HealthState::Danger;
}

ScoreKeeper::LifeChange ScoreKeeper::change_seconds(double delta) {
  LifeChange out;
  if (dead()) return out;
  seconds_ = std::max(0.0, seconds_ + delta);
  // The full change is reported even when the clock stops at 0: with 2 seconds left, -5 reports
  // -5.
  out.seconds = delta;
  stats_->life_remaining_seconds = seconds_;
  const double life = std::clamp(seconds_ / kTimeLifeFullSeconds, 0.0, 1.0);
  // Seconds above kTimeLifeFullSeconds move the clock but not the meter, so this can be false
  // while time changes.
  out.life = life != life_;
  life_ = life;
  out.health = settle_health();
  return out;
}

double ScoreKeeper::LifeDeltaOf(const JudgmentEvent& e) {
  if (e.hold) return *e.hold == HoldResult::Held ? 0.008 : -0.08;
  return LifeDelta(e.tap);
}

void ScoreKeeper::record_life(double at) {
  std::vector<LifeSample>& record = stats_->life_record;
  // The exact comparison holds because the last sample is a copy of life_.
  if (!record.empty() && record.back().life == life_) return;
  record.push_back({at, life_});
}

void ScoreKeeper::reserve_life(std::size_t more) {
  std::vector<LifeSample>& record = stats_->life_record;
  record.reserve(record.size() + more);
}

void ScoreKeeper::count_dance_points(double points) {
  dance_points_ += points;
  stats_->actual_dance_points = dance_points_;
  // Measured against the whole possible total, not the part played: 50 of 500 gives 0.1. The
  // points may fall below zero, the percentage does not.
  stats_->percent_dp =
      possible_points_ > 0 ? std::clamp(dance_points_ / possible_points_, 0.0, 1.0) : 0.0;
}

ScoreKeeper::Combo ScoreKeeper::count_combo(TapResult r) {
  const Worth& worth = WorthOf(r);
  const int before = combo_;
  switch (worth.combo) {
    case ComboEffect::Continues:
      ++combo_;
      misses_ = 0;
      break;
    case ComboEffect::Misses:
      combo_ = 0;
      ++misses_;
      break;
    case ComboEffect::Breaks:
      combo_ = 0;
      misses_ = 0;
      break;
  }
  // Never reset, so one W4 or miss ends the full combo for good.
  if (worth.combo != ComboEffect::Continues) combo_broken_ = true;
  stats_->max_combo = std::max(stats_->max_combo, combo_);
  stats_->current_combo = combo_;
  stats_->current_miss_combo = misses_;
  // Grades only climb: W1, W3, W2 leaves 3. A miss has grade 0 and changes nothing here.
  worst_ = std::max(worst_, worth.grade);
  return {combo_, before, misses_, worst_, !combo_broken_};
}

ScoreKeeper::LifeChange ScoreKeeper::change_life(double delta) {
  LifeChange out;
  if (dead()) return out;  // a failed player's meter stays empty
  const double before = life_;
  // From the starting 0.5, four misses leave 0.18 (Danger) and the seventh stops at 0. A gain on a
  // full meter reports no change.
  life_ = std::clamp(life_ + delta, 0.0, 1.0);
  out.life = life_ != before;
  out.health = settle_health();
  return out;
}

bool ScoreKeeper::settle_health() {
  HealthState health = HealthOf(life_);
  // A player who cannot fail rests in danger on an empty meter.
  if (health == HealthState::Dead && !fails_) health = HealthState::Danger;
  // Only a crossing into another state goes on, so the failure is marked once, on the change that
  // caused it.
  if (health == health_) return false;
  health_ = health;
  if (dead()) stats_->failed = true;
  return true;
}

}  // namespace qlv::host
