#pragma once
// The EX score and the stricter Hard EX score, worked out from the EX tracker's counts and the
// chart's totals, and the judgment counts that the results panes show with the W0 Fantastics
// apart. Both scores are percentages with two decimals, floored, from 0.00 to 100.00.

#include <optional>

#include "core/state_table.hpp"
#include "platform/color.hpp"
#include "platform/songs.hpp"
#include "platform/types.hpp"

namespace qlv {

class System;

// The colour of every Hard EX figure.
inline constexpr Color HardExColor{1.0, 0.0, 204.0 / 255.0, 1.0};  // #FF00CC

struct ExScoreResult {
  double score = 0;     // percent, two decimals
  double points = 0;    // points earned
  double possible = 0;  // points possible
  friend bool operator==(const ExScoreResult&, const ExScoreResult&) = default;
};

// The weight W0 always has when the actual weight is asked for.
inline constexpr double kActualW0Weight = 3.5;

// ---- Pure cores ----------------------------------------------------------------------------

// floor(earned / possible * 10000) / 100, never negative; 0 when nothing is possible.
double FlooredPercent(double earned, double possible);
// EX from counts and the chart's totals. With mines removed every mine of the chart counts as
// hit.
ExScoreResult ExScoreOf(const ExCounts& counts, const RadarValues& chart, const ExWeights& weights,
                        bool no_mines, bool use_actual_w0_weight = false);
// Hard EX from counts and the chart's totals; `score` is 0 when nothing is possible.
ExScoreResult HardExScoreOf(const ExCounts& counts, const RadarValues& chart,
                            const HardExWeights& weights, bool no_mines);

// ---- From the platform ---------------------------------------------------------------------

// The chart totals the scores use: the player's course trail in course mode, else the
// player's current chart. Zero totals when there is none.
RadarValues ExChartTotals(const System& sys, PlayerNumber pn);
// Whether the player's preferred options remove the mines.
bool ExNoMines(const System& sys, PlayerNumber pn);
// The counts of the stage being played (the record numbered stages played this game + 1);
// null when that record has none.
const ExCounts* CurrentExCounts(const System& sys, PlayerNumber pn);

// The EX score, earned and possible points. Without `ex_counts` the current stage record's
// counts are used. All zero in "Casual" mode or without counts.
ExScoreResult CalculateExScore(const System& sys, PlayerNumber pn,
                               const ExCounts* ex_counts = nullptr,
                               bool use_actual_w0_weight = false);
// The Hard EX score alone; 0 in "Casual" mode, without counts, or when nothing is possible.
double CalculateHardExScore(const System& sys, PlayerNumber pn,
                            const ExCounts* ex_counts = nullptr);

// The judgment counts of the results panes. The tap judgments are present in "ITG" mode only,
// W4 and W5 only while the player's timing windows have them on.
struct ExJudgmentCounts {
  std::optional<int> W0, W1, W2, W3, W4, W5, Miss;
  int totalSteps = 0;
  int Holds = 0, totalHolds = 0;
  int Mines = 0, totalMines = 0;  // mines hit; both 0 with mines removed
  int Rolls = 0, totalRolls = 0;
  friend bool operator==(const ExJudgmentCounts&, const ExJudgmentCounts&) = default;
};
ExJudgmentCounts GetExJudgmentCounts(const System& sys, PlayerNumber pn);

}  // namespace qlv
