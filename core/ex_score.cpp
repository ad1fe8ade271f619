/*
 * Turns judgment counts and chart totals into EX and Hard EX percentages, and gathers the counts
 * for the results panes. The scoring functions are plain arithmetic on their arguments; the
 * functions that take a System fetch the counts, chart totals, weights and mine option and hand
 * them over. Both scores end in FlooredPercent, so they round alike.
 */
#include "core/ex_score.hpp"

#include <algorithm>
#include <cmath>

#include "core/system.hpp"

namespace qlv {

namespace {

bool IsCasual(const System& sys) {
  return sys.global().GameMode == "Casual";
}

int Whole(double v) {
  // Infinity and NaN become 0 before the conversion to int, and values out of range are left to
  // SaturatingInt.
  return std::isfinite(v) ? SaturatingInt(std::round(v)) : 0;
}

}  // namespace

// ---- Pure cores ----------------------------------------------------------------------------

double FlooredPercent(double earned, double possible) {
  // Also true for NaN, so the division below always has a positive divisor.
  if (!(possible > 0)) return 0;
  // 1234 of 1500 is 0.82266..., then 8226.6..., floored to 8226 and shown as 82.26. Flooring keeps
  // a score just short of 100 from reading as 100.
  const double score = std::floor(earned / possible * 10000) / 100;
  // Penalties can take the points below zero; the percentage then stops at 0 while the points keep
  // their sign.
  if (!std::isfinite(score) || score < 0) return 0;
  return score;
}

ExScoreResult ExScoreOf(const ExCounts& counts, const RadarValues& chart, const ExWeights& w,
                        bool no_mines, bool use_actual_w0_weight) {
  // The same W0 weight must go into both the possible and the earned points, or a run of nothing
  // but W0 would not come to 100.
  const double w0 = use_actual_w0_weight ? kActualW0Weight : w.W0;
  ExScoreResult r;
  r.possible = chart.taps_and_holds * w0 + (chart.holds + chart.rolls) * w.Held;
  // Removed mines count as hit, so removing them never raises a score.
  if (no_mines) r.points += chart.mines * w.HitMine;
  r.points += counts.W0 * w0;
  r.points += counts.W1 * w.W1;
  r.points += counts.W2 * w.W2;
  r.points += counts.W3 * w.W3;
  r.points += counts.W4 * w.W4;
  r.points += counts.W5 * w.W5;
  r.points += counts.Miss * w.Miss;
  r.points += counts.Held * w.Held;
  r.points += counts.LetGo * w.LetGo;
  r.points += counts.HitMine * w.HitMine;
  r.score = FlooredPercent(r.points, r.possible);
  return r;
}

ExScoreResult HardExScoreOf(const ExCounts& counts, const RadarValues& chart,
                            const HardExWeights& w, bool no_mines) {
  ExScoreResult r;
  r.possible = chart.taps_and_holds * w.W010 + (chart.holds + chart.rolls) * w.Held;
  const int fantastics = counts.W0 + counts.W1;
  // W010 hits are a part of W0 and W1 together. With 80 W0, 20 W1 and 60 W010, 60 earn the W010
  // weight and 40 the Fantastic weight. The cap keeps the second part from going negative. W3 and
  // lower, misses and dropped holds earn nothing here.
  const int hard = std::min(counts.W010, fantastics);
  r.points = hard * w.W010 + (fantastics - hard) * w.Fantastic + counts.W2 * w.W2 +
             counts.Held * w.Held + counts.HitMine * w.HitMine;
  if (no_mines) r.points += chart.mines * w.HitMine;
  r.score = FlooredPercent(r.points, r.possible);
  return r;
}

// ---- From the platform ---------------------------------------------------------------------

RadarValues ExChartTotals(const System& sys, PlayerNumber pn) {
  if (sys.svc.style.is_course_mode()) {
    if (const Trail* trail = sys.svc.selection.current_trail(pn)) return trail->radar;
    // A course without a trail gives zero totals, and so a score of 0; it does not fall back to a
    // single chart.
    return {};
  }
  if (const Steps* steps = sys.svc.selection.current_steps(pn)) return steps->radar;
  return {};
}

bool ExNoMines(const System& sys, PlayerNumber pn) {
  return sys.svc.options.player_options(pn, ModsLevel::Preferred).on("NoMines");
}

const ExCounts* CurrentExCounts(const System& sys, PlayerNumber pn) {
  const auto& stats = sys.player(pn).Stages.Stats;
  auto it = stats.find(sys.global().Stages.PlayedThisGame + 1);
  if (it == stats.end() || !it->second.ex_counts) return nullptr;
  // Points at the stored counts, so it must not be kept longer than that stage record.
  return &*it->second.ex_counts;
}

ExScoreResult CalculateExScore(const System& sys, PlayerNumber pn, const ExCounts* ex_counts,
                               bool use_actual_w0_weight) {
  if (IsCasual(sys)) return {};
  // Passed counts replace only the counts: totals and the mine option still come from the current
  // selection, so they must belong to that chart.
  const ExCounts* counts = ex_counts ? ex_counts : CurrentExCounts(sys, pn);
  if (!counts) return {};
  return ExScoreOf(*counts, ExChartTotals(sys, pn), sys.tl().ExWeights, ExNoMines(sys, pn),
                   use_actual_w0_weight);
}

double CalculateHardExScore(const System& sys, PlayerNumber pn, const ExCounts* ex_counts) {
  if (IsCasual(sys)) return 0;
  const ExCounts* counts = ex_counts ? ex_counts : CurrentExCounts(sys, pn);
  if (!counts) return 0;
  return HardExScoreOf(*counts, ExChartTotals(sys, pn), sys.tl().HardExWeights, ExNoMines(sys, pn))
      .score;
}

ExJudgmentCounts GetExJudgmentCounts(const System& sys, PlayerNumber pn) {
  ExJudgmentCounts out;
  const PlayerStageStats& stage = sys.svc.stages.current_stage_stats(pn);
  const RadarValues chart = ExChartTotals(sys, pn);

  if (sys.global().GameMode == "ITG") {
    const ExCounts* counts = CurrentExCounts(sys, pn);
    const auto& windows = sys.player(pn).ActiveModifiers.TimingWindows;
    out.W0 = counts ? counts->W0_total : 0;
    // The stage's W1 count includes W0 hits: 40 with 25 of them W0 leaves 15. Without EX counts W0
    // is 0 and all 40 stay in W1.
    out.W1 = stage.tap_count(TapResult::W1) - *out.W0;
    out.W2 = stage.tap_count(TapResult::W2);
    out.W3 = stage.tap_count(TapResult::W3);
    // The windows are indexed from 0, so index 3 is W4. A window that is off leaves the count
    // absent, which differs from a count of 0.
    if (windows[3]) out.W4 = stage.tap_count(TapResult::W4);
    if (windows[4]) out.W5 = stage.tap_count(TapResult::W5);
    out.Miss = stage.tap_count(TapResult::Miss);
  }

  out.totalSteps = Whole(chart.taps_and_holds);
  out.Holds = Whole(stage.radar_actual_holds);
  out.totalHolds = Whole(chart.holds);
  out.Rolls = Whole(stage.radar_actual_rolls);
  out.totalRolls = Whole(chart.rolls);
  // With 20 mines in the chart and 17 avoided, 3 were hit.
  if (!ExNoMines(sys, pn)) {
    // The chart as played had its mines; those not avoided were hit.
    out.Mines = Whole(chart.mines - stage.radar_actual_mines);
    out.totalMines = Whole(chart.mines);
  }
  return out;
}

}  // namespace qlv
