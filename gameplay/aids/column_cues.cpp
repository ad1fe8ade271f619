/*
 * Lights the columns of the coming notes during a chart's gaps. Load has the chart's cues parsed
 * for the player and sets the CueClock back to the first; on each unpaused frame Step asks the
 * clock which cue has started and runs the fades on the lights of ColumnLights. For a long gap it
 * also starts the countdown, which then keeps itself going through queued Count commands.
 */
#include "gameplay/aids/column_cues.hpp"

#include <cmath>
#include <cstdio>

#include "core/chart_stats.hpp"
#include "core/density_graph.hpp"
#include "core/notefield.hpp"
#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "gameplay/aids/aids_frame.hpp"
#include "gameplay/hud.hpp"
#include "platform/gameplay.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"

namespace qlv {

namespace {

constexpr double kFade = 0.15;  // the flash's ease in and out
constexpr double kCountdownFrom = 5;
constexpr Color kCueColor{0.3, 1, 1, 0.12};
constexpr Color kMineColor{1, 0, 0, 0.12};

}  // namespace

// Walks from the first cue and stops at the first not before the time, so the cues have to be in
// order of start time.
void CueClock::seek(std::span<const CueRecord> cues, double seconds) {
  next_ = 0;
  while (next_ < cues.size() && cues[next_].startTime < seconds) ++next_;
  corrected_ = true;
}

void CueClock::step(std::span<const CueRecord> cues, std::span<const int> mapping, double t,
                    double rate, std::vector<CueFlash>& out) {
  // Cleared before any return, so a frame without a new cue lights nothing again.
  out.clear();
  if (next_ >= cues.size()) return;
  const CueRecord& cue = cues[next_];
  double start = cue.startTime, length = cue.duration;
  // The first cue, while play is still in the lead-in before time 0: shown from now, lengthened
  // by the lead-in, ending when it would have ended.
  if (next_ == 0 && !corrected_ && t < 0) {
    // Start moves back by as much as the length grows, so the end stays put: a cue from 0 lasting
    // 6, met at t = -2, becomes one from -2 lasting 8.
    length -= t;
    start += t;
    corrected_ = true;
  }
  if (start > t) return;
  // Music seconds become real seconds: 6 at rate 1.5 last 4. A rate that is zero, negative or not
  // finite gives 0, so the cue is passed over unlit.
  const double seconds = rate > 0 && std::isfinite(rate) ? length / rate : 0;
  if (seconds > 2 * kFade) {
    for (const CueColumn& c : cue.columns) {
      if (c.colNum < 1 || static_cast<std::size_t>(c.colNum) > mapping.size()) continue;
      out.push_back({mapping[static_cast<std::size_t>(c.colNum) - 1], seconds, c.isMine});
    }
  }
  ++next_;
}

// The tenth is taken off before the number is told: from 5 the first step leaves 4.9 and shows 5.
// From 0.7 one step shows 1 and the next, at about 0.5, shows nothing.
std::optional<int> BreakCountdown::step() {
  // Tenths taken one by one from a double: half a second is told within a rounding's error.
  constexpr double kHalf = 0.5 + 1e-9;
  if (remaining <= kHalf) return std::nullopt;
  remaining -= 0.1;
  if (remaining <= kHalf) return std::nullopt;
  return static_cast<int>(std::floor(remaining + 0.5));
}

std::unique_ptr<scene::Frame> ColumnCues::Make(System& sys, PlayerNumber pn) {
  if (sys.global().GameMode == "Casual" || !sys.player(pn).ActiveModifiers.ColumnCues)
    return nullptr;
  std::optional<std::vector<int>> mapping = GetColumnMapping(sys, pn);
  if (!mapping) return nullptr;
  return Mount<ColumnCues>(sys, "ColumnCues", pn, std::move(*mapping)).first;
}

ColumnCues::ColumnCues(System& sys, PlayerNumber pn, std::vector<int> mapping)
    : ColumnLights(sys, pn, "Cue"), mapping_(std::move(mapping)), cols_(AidColumnsOf(sys)) {
  // The clock refills this vector each frame, so the room made here spares allocations during play
  // for cues of up to 16 columns.
  flashes_.reserve(16);
}

void ColumnCues::Build() {
  ColumnLights::Build();
  const System& sys = this->sys();
  const ActiveModifiers& o = sys.player(pn_).ActiveModifiers;
  const double mini = Hud::MiniFactor(o.Mini);
  // Added after the lights, so it is drawn over them. Dividing zoomx by the mini factor undoes the
  // root's own narrowing: at a factor of 0.8, 0.625 * 0.8 = 0.5.
  countdown_ = add(scene::Text::make(CounterFont(sys, o.ComboFont))
                       .name("Countdown")
                       .zoom(0.5)
                       .zoomx(0.5 / mini)
                       .y(IsReversedColumn(sys, pn_, cols_.count) ? 260 : 80)
                       .diffuse(Color{1, 1, 1, 0}));
  on(root(), "On", [this] { Load(); });
  on(root(), GameplayMessages::CurrentSongChanged, [this] { Load(); });
  on(root(), "PracticePlaying", [this] { clock_.restart(); });
  on(root(), GameplayMessages::ReplaySeek, [this](scene::Actor&, const Value& params) {
    const Value s = params.get("Seconds");
    if (s.is_number()) clock_.seek(this->sys().player(pn_).Streams.ColumnCues, s.as_number());
  });
  on(*countdown_, "Count", [this] { Count(0.1); });
  every_frame(root(), [this](scene::Actor&, double) { Step(); });
}

void ColumnCues::Load() {
  System& sys = this->sys();
  const GraphChart chart = CurrentGraphChart(sys, pn_);
  if (chart.steps) ParseColumnCues(sys, *chart.steps, pn_);
  clock_.restart();
}

// A paused screen returns before the clock is asked, so no cue is used up during a pause.
void ColumnCues::Step() {
  const System& sys = this->sys();
  if (const PlayingScreen* screen = sys.svc.screens.top<PlayingScreen>();
      screen && screen->IsPaused())
    return;
  clock_.step(sys.player(pn_).Streams.ColumnCues, mapping_, sys.svc.position.music_seconds(),
              sys.global().ActiveModifiers.MusicRate(), flashes_);
  for (const CueFlash& f : flashes_) {
    scene::Quad* q = light(f.column);
    if (!q) continue;
    // Dropping the old tweens first keeps an unfinished flash from delaying this one. The three
    // parts add up to the cue's length, for 4 seconds 0.15 + 3.7 + 0.15, and the sleep stays above
    // 0 because the clock hands out nothing of 0.3 or less.
    q->stoptweening()
        .decelerate(kFade)
        .diffuse(f.mine ? kMineColor : kCueColor)
        .sleep(f.seconds - 2 * kFade)
        .accelerate(kFade)
        .diffusealpha(0);
    // When a cue lights several columns each pass starts the countdown over, so it ends up above
    // the last one lit. Its stoptweening also drops a Count still queued from an earlier gap.
    if (f.seconds >= kCountdownFrom) {
      count_.remaining = f.seconds;
      countdown_->stoptweening().x(cols_.x(f.column)).linear(kFade).diffuse(Color{1, 1, 1, 1});
      Count(0.1);
    }
  }
}

void ColumnCues::Count(double wait) {
  // Once nothing is left to show, the text is hidden and no further Count is queued, which ends
  // the chain.
  const std::optional<int> shown = count_.step();
  if (!shown) {
    countdown_->diffusealpha(0);
    return;
  }
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", *shown);
  countdown_->settext(digits);
  countdown_->sleep(wait).queuecommand("Count");
}

}  // namespace qlv
