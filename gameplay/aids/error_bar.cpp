#include "gameplay/aids/error_bar.hpp"

#include <cmath>

#include "core/colors.hpp"
#include "core/notefield.hpp"
#include "core/play_helpers.hpp"
#include "core/system.hpp"
#include "core/timing.hpp"
#include "gameplay/aids/aids_frame.hpp"
#include "platform/gameplay.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"

namespace qlv {

namespace {

constexpr double kBarWidth = 160, kBarHeight = 10;
constexpr double kTickTime = 0.5;
constexpr Color kTickColor{0xb2 / 255.0, 0, 0, 1};
constexpr Color kFaPlusBlue{0x21 / 255.0, 0xCC / 255.0, 0xE8 / 255.0, 1};

ErrorBarFacts FactsOf(const System& sys, PlayerNumber pn) {
  const ActiveModifiers& o = sys.player(pn).ActiveModifiers;
  ErrorBarFacts f;
  f.game_mode = sys.global().GameMode;
  f.trim = o.ErrorBarTrim;
  f.fa_plus = o.ShowFaPlusWindow;
  f.windows = o.TimingWindows;
  for (int i = 1; i <= 5; ++i) f.sizes[static_cast<std::size_t>(i - 1)] = GetTimingWindow(sys, i);
  f.fa_plus_w1 = GetTimingWindow(sys, 1, "FA+");
  f.fa_plus_w2 = GetTimingWindow(sys, 2, "FA+");
  const auto& all = sys.tl().JudgmentColors;
  const auto it = all.find(f.game_mode);
  for (std::size_t i = 0; i < 5; ++i)
    f.colors[i] = it == all.end() ? Color{1, 1, 1, 1} : ColorFromHex(it->second[i]);
  return f;
}

// An early hit's event as a judgment: its player, result, offset and column.
JudgmentEvent ReadEarlyHit(const Value& params) {
  JudgmentEvent e;
  e.player = PlayerField(params);
  e.tap = ParseTapResult(TextField(params, "TapNoteScore"));
  if (const Value offset = params.get("TapNoteOffset"); offset.is_number())
    e.offset = offset.as_number();
  e.early = params.get("Early").truthy() || (e.offset && *e.offset < 0);
  return e;
}

// The player's engine judgments and early hits, drawn by `draw` (told whether it was an early
// hit).
template <typename Draw>
void FollowHits(System& sys, PlayerNumber pn, scene::Frame& root, Draw draw) {
  root.on(GameplayMessages::Judgment, [&sys, pn, draw](scene::Actor&) {
    const JudgmentEvent* event = EngineJudgment(sys);
    if (event && event->player == pn) draw(*event, false);
  });
  root.on(GameplayMessages::EarlyHit, [pn, draw](scene::Actor&, const Value& p) {
    const JudgmentEvent event = ReadEarlyHit(p);
    if (event.player == pn) draw(event, true);
  });
}

}  // namespace

bool TrimmedResult(TapResult r, const std::string& trim, const std::string& mode) {
  switch (r) {
    case TapResult::W3:
      return trim == "Excellent" && mode == "ITG";
    case TapResult::W4:
      return trim != "Off" && mode == "ITG";
    case TapResult::W5:
      return trim != "Off";
    default:
      return false;
  }
}

std::vector<BarWindow> BarWindows(const ErrorBarFacts& f) {
  std::vector<BarWindow> out;
  for (std::size_t i = 0; i < 5; ++i) {
    if (!f.windows[i] || TrimmedResult(kTapGrades[i], f.trim, f.game_mode)) continue;
    if (i == 0 && f.fa_plus) {
      out.push_back({f.fa_plus_w1, kFaPlusBlue});
      out.push_back({f.fa_plus_w2, Color{1, 1, 1, 1}});
    } else {
      out.push_back({f.sizes[i], f.colors[i]});
    }
  }
  return out;
}

double BarScale(const std::vector<BarWindow>& windows) {
  if (windows.empty() || !(windows.back().size > 0)) return 0;
  return kBarWidth / 2 / windows.back().size;
}

double TextThreshold(const ErrorBarFacts& f) {
  for (std::size_t i = 0; i < 5; ++i) {
    if (!f.windows[i]) continue;
    return i == 0 && f.fa_plus ? f.fa_plus_w1 : f.sizes[i];
  }
  return 0;
}

bool ErrorBarDraws(const JudgmentEvent& e, bool early_hit, bool trims, const ErrorBarFacts& f) {
  if (trims && TrimmedResult(e.tap, f.trim, f.game_mode)) return false;
  if (early_hit) return true;
  if (e.hold) return false;
  if (e.early_result != TapResult::None && (e.tap == TapResult::W4 || e.tap == TapResult::W5))
    return false;
  return true;
}

namespace {

std::unique_ptr<scene::Frame> MakeText(System& sys, PlayerNumber pn, const ErrorBarPlacement& at,
                                       const ErrorBarFacts& facts) {
  auto root = std::make_unique<scene::Frame>(
      scene::Frame::make().name("ErrorBarText").xy(GetNotefieldX(sys, pn).value_or(0), at.y));
  scene::Text& text = root->add(scene::Text::make(CounterFont(sys, "Darid"))
                                    .name("Text")
                                    .zoom(0.25)
                                    .shadowlength(1)
                                    .diffusealpha(0)
                                    .reservetweens(1));
  struct Live {
    double threshold = 0;
    ErrorBarFacts facts;
  };
  auto live = std::make_shared<Live>();
  live->threshold = TextThreshold(facts);
  live->facts = facts;
  scene::Text* shown = &text;
  auto draw = [live, shown](const JudgmentEvent& e, bool early_hit) {
    if (GradeOf(e.tap) == 0 || !ErrorBarDraws(e, early_hit, false, live->facts)) return;
    shown->finishtweening();
    if (e.offset && std::fabs(*e.offset) > live->threshold) {
      shown->settext(e.early ? "EARLY" : "LATE");
      shown->x(e.early ? -40 : 40).diffuse(Color{1, 1, 1, 1}).sleep(kTickTime).diffusealpha(0);
    } else {
      shown->diffusealpha(0);
    }
  };
  FollowHits(sys, pn, *root, draw);
  return root;
}

std::unique_ptr<scene::Frame> MakeBar(System& sys, PlayerNumber pn, const ErrorBarPlacement& at,
                                      const ErrorBarFacts& facts, bool one_colour) {
  const ActiveModifiers& o = sys.player(pn).ActiveModifiers;
  const std::vector<BarWindow> windows = BarWindows(facts);
  const double scale = BarScale(windows);
  const double height = one_colour ? std::min(kBarHeight, std::max(2.0, at.maxHeight)) : kBarHeight;
  auto root = std::make_unique<scene::Frame>(
      scene::Frame::make()
          .name(one_colour ? "ErrorBarMonochrome" : "ErrorBarColorful")
          .xy(GetNotefieldX(sys, pn).value_or(0), at.y));
  scene::Frame& bar = root->add(scene::Frame::make().name("Bar").zoom(0));
  bar.add(scene::Quad::make()
              .name("Background")
              .size(kBarWidth + 4, height + 4)
              .diffuse(Color{0, 0, 0, 1}));
  struct Live {
    std::vector<scene::Quad*> early, late;
    std::vector<scene::Quad*> ticks;
    std::size_t next_tick = 0;
    double scale = 0;
    bool fa_plus = false;
    bool multi = false;
    ErrorBarFacts facts;
    scene::Frame* bar = nullptr;
  };
  auto live = std::make_shared<Live>();
  live->scale = scale;
  live->fa_plus = facts.fa_plus;
  live->multi = o.ErrorBarMultiTick;
  live->facts = facts;
  live->bar = &bar;
  double inner = 0;
  for (std::size_t k = 0; k < windows.size(); ++k) {
    const double outer = windows[k].size * scale;
    Color c = one_colour ? Color{1, 1, 1, 1} : windows[k].color;
    c.a = 0.3;
    const std::size_t n = facts.fa_plus ? k : k + 1;
    const double w = std::max(0.0, outer - inner);
    live->early.push_back(&bar.add(scene::Quad::make()
                                       .name("EarlyW" + std::to_string(n))
                                       .size(w, height)
                                       .x(-(inner + outer) / 2)
                                       .diffuse(c)));
    live->late.push_back(&bar.add(scene::Quad::make()
                                      .name("LateW" + std::to_string(n))
                                      .size(w, height)
                                      .x((inner + outer) / 2)
                                      .diffuse(c)));
    inner = outer;
  }
  const int tick_count = o.ErrorBarMultiTick ? 10 : 1;
  // Room for what a hit queues on each: a tick's wait and fade, a window's flash, the bar's wait.
  for (int i = 0; i < tick_count; ++i)
    live->ticks.push_back(&bar.add(scene::Quad::make()
                                       .name("Tick" + std::to_string(i + 1))
                                       .size(2, height + 4)
                                       .diffuse(Color{kTickColor.r, 0, 0, 0})
                                       .reservetweens(2)));
  for (const auto* windows : {&live->early, &live->late})
    for (scene::Quad* q : *windows) q->reservetweens(1);
  bar.reservetweens(1);
  auto draw = [&sys, pn, live](const JudgmentEvent& e, bool early_hit) {
    const int grade = GradeOf(e.tap);
    if (grade == 0 || !ErrorBarDraws(e, early_hit, true, live->facts)) return;
    // The segment of the window hit: its index among the windows drawn.
    int window = grade;  // 1..5 among all windows
    bool top = grade == 1;
    if (live->fa_plus && grade == 1) {
      const bool w0 = IsW0Judgment(sys, e, pn);
      window = w0 ? 0 : 1;
      top = w0;
    }
    // Windows are drawn only while on and untrimmed; find the segment by counting those.
    std::size_t segment = 0;
    bool found = false;
    {
      std::size_t k = 0;
      for (int i = 1; i <= 5 && !found; ++i) {
        const std::size_t idx = static_cast<std::size_t>(i - 1);
        if (!live->facts.windows[idx] ||
            TrimmedResult(kTapGrades[idx], live->facts.trim, live->facts.game_mode))
          continue;
        if (i == 1 && live->fa_plus) {
          if (window == 0) {
            segment = k;
            found = true;
          } else if (window == 1) {
            segment = k + 1;
            found = true;
          }
          k += 2;
        } else {
          if (window == i) {
            segment = k;
            found = true;
          }
          ++k;
        }
      }
    }
    scene::Quad& tick = *live->ticks[live->next_tick];
    live->next_tick = (live->next_tick + 1) % live->ticks.size();
    tick.finishtweening();
    live->bar->finishtweening();
    live->bar->zoom(1);
    auto flash = [](scene::Quad* q) {
      q->finishtweening();
      q->diffusealpha(1).linear(kTickTime).diffusealpha(0.3);
    };
    if (found && segment < live->early.size()) {
      const bool early = e.offset && *e.offset < 0;
      if (top || early) flash(live->early[segment]);
      if (top || !early) flash(live->late[segment]);
    }
    tick.x(e.offset.value_or(0) * live->scale).diffusealpha(1);
    if (live->multi)
      tick.sleep(0.03).linear(0.47).diffusealpha(0);
    else
      tick.sleep(kTickTime).diffusealpha(0);
    live->bar->sleep(kTickTime).zoom(0);
  };
  FollowHits(sys, pn, *root, draw);
  return root;
}

}  // namespace

std::unique_ptr<scene::Frame> ErrorBar::Make(System& sys, PlayerNumber pn,
                                             const ErrorBarPlacement& place) {
  const std::string& style = sys.player(pn).ActiveModifiers.ErrorBar;
  if (sys.global().GameMode == "Casual" || style == "None") return nullptr;
  const ErrorBarFacts facts = FactsOf(sys, pn);
  if (style == "Colorful") return MakeBar(sys, pn, place, facts, false);
  if (style == "Monochrome") return MakeBar(sys, pn, place, facts, true);
  if (style == "Text") return MakeText(sys, pn, place, facts);
  return nullptr;
}

}  // namespace qlv
