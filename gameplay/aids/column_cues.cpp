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

void CueClock::seek(std::span<const CueRecord> cues, double seconds) {
  next_ = 0;
  while (next_ < cues.size() && cues[next_].startTime < seconds) ++next_;
  corrected_ = true;
}

void CueClock::step(std::span<const CueRecord> cues, std::span<const int> mapping, double t,
                    double rate, std::vector<CueFlash>& out) {
  out.clear();
  if (next_ >= cues.size()) return;
  const CueRecord& cue = cues[next_];
  double start = cue.startTime, length = cue.duration;
  // The first cue, while play is still in the lead-in before time 0: shown from now, lengthened
  // by the lead-in, ending when it would have ended.
  if (next_ == 0 && !corrected_ && t < 0) {
    length -= t;
    start += t;
    corrected_ = true;
  }
  if (start > t) return;
  const double seconds = rate > 0 && std::isfinite(rate) ? length / rate : 0;
  if (seconds > 2 * kFade) {
    for (const CueColumn& c : cue.columns) {
      if (c.colNum < 1 || static_cast<std::size_t>(c.colNum) > mapping.size()) continue;
      out.push_back({mapping[static_cast<std::size_t>(c.colNum) - 1], seconds, c.isMine});
    }
  }
  ++next_;
}

std::optional<int> BreakCountdown::step() {
  // Tenths taken one by one from a double: half a second is told within a rounding's error.
  constexpr double kHalf = 0.5 + 1e-9;
  if (remaining <= kHalf) return std::nullopt;
  remaining -= 0.1;
  if (remaining <= kHalf) return std::nullopt;
  return static_cast<int>(std::floor(remaining + 0.5));
}

std::unique_ptr<scene::Frame> ColumnCues::Make(System& sys, PlayerNumber pn) {
  const ActiveModifiers& o = sys.player(pn).ActiveModifiers;
  if (sys.global().GameMode == "Casual" || !o.ColumnCues) return nullptr;
  std::optional<std::vector<int>> mapping = GetColumnMapping(sys, pn);
  if (!mapping) return nullptr;
  const AidColumns cols = AidColumnsOf(sys);
  const double mini = Hud::MiniFactor(o.Mini);
  ColumnLights lights = MakeColumnLights(sys, pn, "ColumnCues", "Cue");
  std::unique_ptr<scene::Frame> root = std::move(lights.frame);
  struct Live {
    std::vector<scene::Quad*> quads;
    scene::Text* countdown = nullptr;
    std::vector<int> mapping;
    CueClock clock;
    BreakCountdown count;
    std::vector<CueFlash> flashes;
  };
  auto live = std::make_shared<Live>();
  live->mapping = std::move(*mapping);
  live->flashes.reserve(16);
  live->quads = std::move(lights.quads);
  live->countdown = &root->add(scene::Text::make(CounterFont(sys, o.ComboFont))
                                   .name("Countdown")
                                   .zoom(0.5)
                                   .zoomx(0.5 / mini)
                                   .y(IsReversedColumn(sys, pn, cols.count) ? 260 : 80)
                                   .diffuse(Color{1, 1, 1, 0}));

  auto load = [&sys, pn, live](scene::Actor&) {
    const GraphChart chart = CurrentGraphChart(sys, pn);
    if (chart.steps) ParseColumnCues(sys, *chart.steps, pn);
    live->clock.restart();
  };
  root->on("On", load).on(GameplayMessages::CurrentSongChanged, load);
  root->on("PracticePlaying", [live](scene::Actor&) { live->clock.restart(); });
  root->on(GameplayMessages::ReplaySeek, [&sys, pn, live](scene::Actor&, const Value& params) {
    const Value s = params.get("Seconds");
    if (s.is_number()) live->clock.seek(sys.player(pn).Streams.ColumnCues, s.as_number());
  });
  // One step of the countdown; the first also waits out the fade-in before the next.
  auto count = [live](scene::Actor& a, double wait) {
    const std::optional<int> shown = live->count.step();
    if (!shown) {
      a.diffusealpha(0);
      return;
    }
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", *shown);
    static_cast<scene::Text&>(a).settext(digits);
    a.sleep(wait).queuecommand("Count");
  };
  live->countdown->on("Count", [count](scene::Actor& a) { count(a, 0.1); });
  root->set_update_function([&sys, pn, live, cols, count](scene::Actor&, double) {
    if (const PlayingScreen* screen = sys.svc.screens.top<PlayingScreen>();
        screen && screen->IsPaused())
      return;
    live->clock.step(sys.player(pn).Streams.ColumnCues, live->mapping,
                     sys.svc.position.music_seconds(), sys.global().ActiveModifiers.MusicRate(),
                     live->flashes);
    for (const CueFlash& f : live->flashes) {
      if (f.column < 1 || static_cast<std::size_t>(f.column) > live->quads.size()) continue;
      scene::Quad& q = *live->quads[static_cast<std::size_t>(f.column) - 1];
      q.stoptweening()
          .decelerate(kFade)
          .diffuse(f.mine ? kMineColor : kCueColor)
          .sleep(f.seconds - 2 * kFade)
          .accelerate(kFade)
          .diffusealpha(0);
      if (f.seconds >= kCountdownFrom) {
        live->count.remaining = f.seconds;
        scene::Text& text = *live->countdown;
        text.stoptweening().x(cols.x(f.column)).linear(kFade).diffuse(Color{1, 1, 1, 1});
        count(text, 0.1);
      }
    }
  });
  return root;
}

}  // namespace qlv
