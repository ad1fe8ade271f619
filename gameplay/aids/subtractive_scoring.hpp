#pragma once
// Subtractive scoring: beside the notes, what the player has lost so far. While every judgment
// has been a Fantastic or at worst a few Excellents it counts the Excellents ("-1" to "-10");
// from the first worse judgment (the eleventh Excellent, a dropped hold, or while failing) the
// percentage already lost from a perfect score ("-1.25%"). By EX, the EX percent lost.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/hud_layout.hpp"
#include "core/state_table.hpp"
#include "look/widget.hpp"
#include "platform/judgment.hpp"
#include "platform/stages.hpp"
#include "platform/types.hpp"
#include "scene/frame.hpp"
#include "scene/text.hpp"

namespace qlv {

class System;

// The share of the chart's possible dance points still reachable, floored to the hundredth of
// a percent: floor((P - (C - max(A, 0))) / P x 10000) / 100; 100 when nothing is possible.
double PercentKept(double possible, double possible_so_far, double actual);
// The counts the judgments so far would have been at best: every tap a W0, every hold held, no
// mine hit. Scored as the player's counts are (mines removed still count as hit), their earned
// points are the best points so far.
ExCounts PerfectExCounts(const ExCounts& counts);
// The EX percent lost: 100 - floor((possible - lost) / possible x 10000) / 100; 0 when nothing
// is possible.
double ExPercentLost(double best_points, double actual_points, double actual_possible);

// The counting and its switch to the percent, judgment by judgment.
class SubtractiveCount {
 public:
  // W1 and W2 weigh the same in the game mode (the undesirable one is then W3).
  explicit SubtractiveCount(bool w1_equals_w2 = false) : same_(w1_equals_w2) {}
  // What a judgment shows: the count ("-3"), the percent (true), or nothing new.
  struct Shown {
    std::optional<int> count;
    bool percent = false;
  };
  Shown judge(TapResult tap, std::optional<HoldResult> hold, bool failing);
  // Rebuilt from the stage's counts (a replay's seek).
  Shown rebuild(const PlayerStageStats& stats, int let_go);
  void reset() {
    percent_ = false;
    count_ = 0;
  }
  bool percent() const { return percent_; }
  int count() const { return count_; }

 private:
  TapResult undesirable() const { return same_ ? TapResult::W3 : TapResult::W2; }
  bool same_ = false;
  bool percent_ = false;
  int count_ = 0;
};

// The player's count beside the notes: a widget (look/widget.hpp) that keeps its text, the
// count and the judgments of the frame, weighed a frame later (as the life meter has them).
class SubtractiveScoring final : public Look::Widget {
 public:
  // Nothing with SubtractiveScoring off or in the "Casual" game mode.
  static std::unique_ptr<scene::Frame> Make(System& sys, PlayerNumber pn, const HudPlacement& at);
  SubtractiveScoring(System& sys, PlayerNumber pn, const HudPlacement& at);

 private:
  struct Pending {
    TapResult tap;
    std::optional<HoldResult> hold;
  };

  void Build() override;
  void Judged();
  // The frame's judgments weighed, once the life meter has them.
  void Weigh();
  void ExChanged(const Value& params);
  void Seek();
  void ShowPercentLost();

  PlayerNumber pn_;
  HudPlacement at_;
  SubtractiveCount count_;
  std::vector<Pending> pending_;
  Part<scene::Text> text_;
};

}  // namespace qlv
