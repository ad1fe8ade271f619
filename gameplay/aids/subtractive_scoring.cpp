/*
 * Shows what a player has lost so far, as a count or as a percentage. Without EX scoring, each
 * judgment message goes into a queue, and the next frame's Weigh passes the queue through
 * SubtractiveCount and writes the text. The switch from count to percentage goes one way until a
 * replay reset or seek sets the state anew. With EX scoring the queue stays unused and ExChanged
 * writes the text straight from its message.
 */
#include "gameplay/aids/subtractive_scoring.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/ex_score.hpp"
#include "core/notefield.hpp"
#include "core/system.hpp"
#include "core/timing.hpp"
#include "gameplay/aids/aids_frame.hpp"
#include "platform/gameplay.hpp"
#include "scene/text.hpp"

namespace qlv {

namespace {

constexpr Color kPink{1, 0x55 / 255.0, 0xcc / 255.0, 1};

// Compares the two scores in the current game mode's metrics. An unknown mode or a missing metric
// gives false, which leaves W2 as the counted judgment.
bool WeighW1AsW2(const System& sys) {
  const auto& metrics = sys.tl().Metrics;
  const auto it = metrics.find(sys.global().GameMode);
  if (it == metrics.end()) return false;
  const JudgmentMetric* w1 = it->second.find("W1");
  const JudgmentMetric* w2 = it->second.find("W2");
  return w1 && w2 && w1->score == w2->score;
}

void ShowPercent(scene::Text& text, double lost) {
  char out[32];
  std::snprintf(out, sizeof out, "-%.2f%%", std::isfinite(lost) ? lost : 0.0);
  text.settext(out);
}

void ShowCount(scene::Text& text, int count) {
  char out[16];
  std::snprintf(out, sizeof out, "-%d", count);
  text.settext(out);
}

}  // namespace

// With 200 possible, 50 so far and 25 earned, 25 are lost, so 175 / 200 gives 87.5. A negative
// actual counts as 0, so the loss can't exceed the points offered so far. The negated test also
// catches a NaN.
double PercentKept(double possible, double so_far, double actual) {
  if (!(possible > 0)) return 100;
  const double kept =
      std::floor((possible - (so_far - std::max(actual, 0.0))) / possible * 10000) / 100;
  return std::isfinite(kept) ? std::clamp(kept, 0.0, 100.0) : 100;
}

ExCounts PerfectExCounts(const ExCounts& c) {
  ExCounts perfect;
  perfect.W0 = c.W0 + c.W1 + c.W2 + c.W3 + c.W4 + c.W5 + c.Miss;
  perfect.Held = c.Held + c.LetGo;
  return perfect;
}

// Flooring the share kept rounds the loss up: 1 point lost of 300 keeps 99.66, so 0.34 is returned
// rather than 0.33.
double ExPercentLost(double best, double actual, double possible) {
  if (!(possible > 0)) return 0;
  const double lost = best - actual;
  const double s = 100 - std::floor((possible - lost) / possible * 10000) / 100;
  return std::isfinite(s) ? s : 0;
}

SubtractiveCount::Shown SubtractiveCount::judge(TapResult tap, std::optional<HoldResult> hold,
                                                bool failing) {
  Shown shown;
  const bool let_go = hold && *hold == HoldResult::LetGo;
  // The first ten counted judgments return here. The eleventh finds count_ at 10, falls through as
  // not best and switches to the percentage.
  if (tap == undesirable() && !percent_ && count_ < 10 && !let_go) {
    if (!hold) shown.count = ++count_;
    return shown;
  }
  // A best judgment or an avoided mine leaves the text as it stands, even after the switch. Any
  // other one asks for the percentage again, so it stays current.
  const bool best = tap == TapResult::W1 || (same_ && tap == TapResult::W2);
  if ((!best && tap != TapResult::AvoidMine) || let_go || failing) {
    percent_ = true;
    shown.percent = true;
  }
  return shown;
}

// Must agree with judge: ten counted judgments and nothing worse still show "-10", while eleven,
// or a single worse one, show the percentage.
SubtractiveCount::Shown SubtractiveCount::rebuild(const PlayerStageStats& s, int let_go) {
  const int u = s.tap_count(undesirable());
  int worse = let_go + s.tap_count(TapResult::HitMine) + s.tap_count(TapResult::W4) +
              s.tap_count(TapResult::W5) + s.tap_count(TapResult::Miss);
  // When W1 and W2 weigh the same, W3 is the counted judgment and is already in u.
  if (!same_) worse += s.tap_count(TapResult::W3);
  percent_ = worse > 0 || u > 10;
  count_ = std::min(u, 10);
  Shown shown;
  if (percent_)
    shown.percent = true;
  else if (count_ > 0)
    shown.count = count_;
  return shown;
}

std::unique_ptr<scene::Frame> SubtractiveScoring::Make(System& sys, PlayerNumber pn,
                                                       const HudPlacement& at) {
  if (!sys.player(pn).ActiveModifiers.SubtractiveScoring || sys.global().GameMode == "Casual")
    return nullptr;
  return Look::Widget::Mount<SubtractiveScoring>(sys, "SubtractiveScoring", pn, at).first;
}

SubtractiveScoring::SubtractiveScoring(System& sys, PlayerNumber pn, const HudPlacement& at)
    : Widget(sys), pn_(pn), at_(at), count_(WeighW1AsW2(sys)) {
  pending_.reserve(16);
}

void SubtractiveScoring::Build() {
  System& sys = this->sys();
  const ActiveModifiers& o = sys.player(pn_).ActiveModifiers;
  const AidColumns cols = AidColumnsOf(sys);
  const Value fw = GetNotefieldWidth(sys);
  const double column = (fw.is_number() ? fw.as_number() : cols.width) / cols.count;
  scene::Frame& root = this->root();
  root.xy(GetNotefieldX(sys, pn_).value_or(0) + column, at_.y);
  text_ = add(scene::Text::make(CounterFont(sys, o.ComboFont))
                  .name("Text")
                  .zoom(0.35)
                  .shadowlength(1)
                  .diffuse(kPink));
  // The text is set to a full-width sample to measure it, then emptied. The left edge moves back
  // by 15% of that width, so the measuring must come before the emptying.
  if (!o.MeasureCounterLeft) {
    text_->settext("100.00%");
    const double w = text_->zoomed_width();
    text_->halign(0).x(-0.15 * w).settext("");
  }
  on(root, GameplayMessages::Judgment, [this] { Judged(); });
  every_frame(root, [this](scene::Actor&, double) { Weigh(); });
  on(root, "ExCountsChanged", [this](scene::Actor&, const Value& p) { ExChanged(p); });
  on(root, GameplayMessages::ReplayReset, [this] {
    pending_.clear();
    text_->settext("");
    count_.reset();
  });
  on(root, GameplayMessages::ReplaySeek, [this] { Seek(); });
}

void SubtractiveScoring::Judged() {
  const System& sys = this->sys();
  if (sys.player(pn_).ActiveModifiers.ShowExScore) return;
  const JudgmentEvent* event = EngineJudgment(sys);
  if (!event || event->player != pn_) return;
  pending_.push_back({event->tap, event->hold});
}

void SubtractiveScoring::Weigh() {
  if (pending_.empty()) return;
  const Gameplay* gameplay = sys().svc.gameplay;
  // Without a life meter the queued judgments are dropped, not held for a later frame.
  if (!gameplay || !gameplay->life(pn_)) {
    pending_.clear();
    return;
  }
  // Read once, so the whole batch is judged under the same health.
  const bool failing = gameplay->health(pn_) == HealthState::Dead;
  for (const Pending& j : pending_) {
    const SubtractiveCount::Shown shown = count_.judge(j.tap, j.hold, failing);
    if (shown.count) ShowCount(*text_, *shown.count);
    if (shown.percent) ShowPercentLost();
  }
  pending_.clear();
}

// By EX: the EX percent lost, as the EX tracker counts.
void SubtractiveScoring::ExChanged(const Value& p) {
  System& sys = this->sys();
  if (!sys.player(pn_).ActiveModifiers.ShowExScore || PlayerField(p) != pn_) return;
  const ExCounts* counts = CurrentExCounts(sys, pn_);
  const Value actual = p.get("ActualPoints"), possible = p.get("ActualPossible");
  if (!counts || !actual.is_number() || !possible.is_number()) return;
  const ExCounts perfect = PerfectExCounts(*counts);
  const double s = ExPercentLost(CalculateExScore(sys, pn_, &perfect).points, actual.as_number(),
                                 possible.as_number());
  // A loss that floors to nothing writes no text, so whatever was shown before stays.
  if (s >= 0.0001) ShowPercent(*text_, s);
}

// A replay's seek: the count rebuilt from the stage's counts.
void SubtractiveScoring::Seek() {
  const System& sys = this->sys();
  // Judgments queued before the seek would otherwise be counted on top of the rebuilt total.
  pending_.clear();
  if (sys.player(pn_).ActiveModifiers.ShowExScore) return;
  const PlayerStageStats& s = sys.svc.stages.current_stage_stats(pn_);
  // The let-go holds as the EX tracker counted them.
  const ExCounts* counts = CurrentExCounts(sys, pn_);
  const SubtractiveCount::Shown shown = count_.rebuild(s, counts ? counts->LetGo : 0);
  if (shown.percent)
    ShowPercentLost();
  else if (shown.count)
    ShowCount(*text_, *shown.count);
  else
    text_->settext("");
}

// Reads the stage's totals as they are now, not as they were at one queued judgment, so two
// percentages asked for in one batch come out the same.
void SubtractiveScoring::ShowPercentLost() {
  const PlayerStageStats& s = sys().svc.stages.current_stage_stats(pn_);
  ShowPercent(*text_, 100 - PercentKept(s.possible_dance_points, s.current_possible_dance_points,
                                        s.actual_dance_points));
}

}  // namespace qlv
