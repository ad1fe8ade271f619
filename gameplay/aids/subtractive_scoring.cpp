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
  if (tap == undesirable() && !percent_ && count_ < 10 && !let_go) {
    if (!hold) shown.count = ++count_;
    return shown;
  }
  const bool best = tap == TapResult::W1 || (same_ && tap == TapResult::W2);
  if ((!best && tap != TapResult::AvoidMine) || let_go || failing) {
    percent_ = true;
    shown.percent = true;
  }
  return shown;
}

SubtractiveCount::Shown SubtractiveCount::rebuild(const PlayerStageStats& s, int let_go) {
  const int u = s.tap_count(undesirable());
  int worse = let_go + s.tap_count(TapResult::HitMine) + s.tap_count(TapResult::W4) +
              s.tap_count(TapResult::W5) + s.tap_count(TapResult::Miss);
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
  const ActiveModifiers& o = sys.player(pn).ActiveModifiers;
  if (!o.SubtractiveScoring || sys.global().GameMode == "Casual") return nullptr;
  const AidColumns cols = AidColumnsOf(sys);
  const Value fw = GetNotefieldWidth(sys);
  const double column = (fw.is_number() ? fw.as_number() : cols.width) / cols.count;
  auto root =
      std::make_unique<scene::Frame>(scene::Frame::make()
                                         .name("SubtractiveScoring")
                                         .xy(GetNotefieldX(sys, pn).value_or(0) + column, at.y));
  scene::Text& text = root->add(scene::Text::make(CounterFont(sys, o.ComboFont))
                                    .name("Text")
                                    .zoom(0.35)
                                    .shadowlength(1)
                                    .diffuse(kPink));
  if (!o.MeasureCounterLeft) {
    text.settext("100.00%");
    const double w = text.zoomed_width();
    text.halign(0).x(-0.15 * w).settext("");
  }
  struct Pending {
    TapResult tap;
    std::optional<HoldResult> hold;
  };
  struct Live {
    SubtractiveCount count;
    std::vector<Pending> pending;
    scene::Text* text = nullptr;
  };
  auto live = std::make_shared<Live>();
  live->count = SubtractiveCount(WeighW1AsW2(sys));
  live->pending.reserve(16);
  live->text = &text;
  auto percent = [&sys, pn, live] {
    const PlayerStageStats& s = sys.svc.stages.current_stage_stats(pn);
    ShowPercent(*live->text,
                100 - PercentKept(s.possible_dance_points, s.current_possible_dance_points,
                                  s.actual_dance_points));
  };
  root->on(GameplayMessages::Judgment, [&sys, pn, live](scene::Actor&) {
    if (sys.player(pn).ActiveModifiers.ShowExScore) return;
    const JudgmentEvent* event = EngineJudgment(sys);
    if (!event || event->player != pn) return;
    live->pending.push_back({event->tap, event->hold});
  });
  root->set_update_function([&sys, pn, live, percent](scene::Actor&, double) {
    if (live->pending.empty()) return;
    const Gameplay* gameplay = sys.svc.gameplay;
    if (!gameplay || !gameplay->life(pn)) {
      live->pending.clear();
      return;
    }
    const bool failing = gameplay->health(pn) == HealthState::Dead;
    for (const Pending& j : live->pending) {
      const SubtractiveCount::Shown shown = live->count.judge(j.tap, j.hold, failing);
      if (shown.count) ShowCount(*live->text, *shown.count);
      if (shown.percent) percent();
    }
    live->pending.clear();
  });
  root->on("ExCountsChanged", [&sys, pn, live](scene::Actor&, const Value& p) {
    if (!sys.player(pn).ActiveModifiers.ShowExScore || PlayerField(p) != pn) return;
    const ExCounts* counts = CurrentExCounts(sys, pn);
    const Value actual = p.get("ActualPoints"), possible = p.get("ActualPossible");
    if (!counts || !actual.is_number() || !possible.is_number()) return;
    const ExCounts perfect = PerfectExCounts(*counts);
    const double s = ExPercentLost(CalculateExScore(sys, pn, &perfect).points, actual.as_number(),
                                   possible.as_number());
    if (s >= 0.0001) ShowPercent(*live->text, s);
  });
  root->on(GameplayMessages::ReplayReset, [live](scene::Actor&) {
    live->pending.clear();
    live->text->settext("");
    live->count.reset();
  });
  root->on(GameplayMessages::ReplaySeek, [&sys, pn, live, percent](scene::Actor&) {
    live->pending.clear();
    if (sys.player(pn).ActiveModifiers.ShowExScore) return;
    const PlayerStageStats& s = sys.svc.stages.current_stage_stats(pn);
    // The let-go holds as the EX tracker counted them.
    const ExCounts* counts = CurrentExCounts(sys, pn);
    const SubtractiveCount::Shown shown = live->count.rebuild(s, counts ? counts->LetGo : 0);
    if (shown.percent)
      percent();
    else if (shown.count)
      ShowCount(*live->text, *shown.count);
    else
      live->text->settext("");
  });
  return root;
}

}  // namespace qlv
