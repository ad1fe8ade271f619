/*
 * Turns the step offsets of the stage just played into a histogram with four statistics and lays
 * them out as a results pane. DefineTimingPane registers the builder; when it runs, SettleWindows
 * picks window names, colours and time range, CountOffsets bins and measures the offsets, and
 * HistogramStrip makes the bar vertices from those bins. Bins and vertices are kept in the
 * caller's computed map, so a second build with the same map reuses them and repeats only the
 * windows and the actors. Offsets and window limits come in seconds; bins and statistics are in
 * milliseconds.
 */
#include "results/timing_pane.hpp"

#include <algorithm>
#include <any>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "core/colors.hpp"
#include "core/screen_names.hpp"
#include "core/theme_prefs.hpp"
#include "core/timing.hpp"
#include "core/typed_reads.hpp"
#include "look/look.hpp"
#include "platform/display.hpp"
#include "platform/screens.hpp"
#include "platform/theme.hpp"
#include "results/context.hpp"
#include "results/panes.hpp"
#include "results/results_screen.hpp"
#include "scene/all.hpp"

namespace qlv::Results {
namespace {

constexpr double kWidth = 300, kHeight = 180, kTopBar = 26, kBottomBar = 13;
constexpr double kTallest = 0.75 * kHeight;
// They add up to 1, so a smoothed value is a weighted average that cannot rise above the largest
// single count; HistogramStrip relies on this to keep its bars within kTallest.
constexpr std::array<double, 7> kWeights = {0.045, 0.090, 0.180, 0.370, 0.180, 0.090, 0.045};

bool Counted(const SequentialOffset& o) {
  return o.offset && !o.no_step;
}

std::string Ms(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1fms", value);
  return buf;
}

// The histogram part: the bars and the four values, built once and shared by both copies of the
// one-player layout.
struct HistogramPart {
  std::vector<scene::Vertex> strip;
  TimingCounts counts;
};

// Window names and colours after the player's windows switched off (index 1..J used).
struct Windows {
  // Slots 1 to worst + 1 get filled, so the seven slots have room for a worst of 5 at most.
  int worst = 3;
  double range = 0;  // seconds
  std::array<std::string, 7> names{};
  std::array<Color, 7> colors{};
};

// A window that is switched off takes the name and colour of the next wider one. With only window
// 2 off in a mode other than FA+, slot 2 reads "Gr" like slot 3, and TimingPane then writes that
// name once.
Windows SettleWindows(const ResultsContext& cx, PlayerNumber pn,
                      std::span<const SequentialOffset> offsets) {
  Windows w;
  w.worst = std::max(3, GetWorstJudgment(cx.system, offsets));
  w.range = GetTimingWindow(cx.system, w.worst);
  const std::string& mode = cx.global().GameMode;
  static const std::array<const char*, 6> kItg = {"Fan", "Ex", "Gr", "Dec", "WO", "WO"};
  static const std::array<const char*, 6> kFa = {"Fan", "Fan", "Ex", "Gr", "Dec", "Dec"};
  const auto& names = mode == "FA+" ? kFa : kItg;
  const auto& table = cx.tl().JudgmentColors;
  auto it = table.find(mode);
  if (it == table.end()) it = table.find("ITG");
  const auto mode_color = [&](int i) {
    return it == table.end()
               ? Look::Colors.Text
               : ColorFromHex(it->second[static_cast<std::size_t>(std::min(i, 6) - 1)]);
  };
  const std::array<bool, 5>& on = cx.player(pn).ActiveModifiers.TimingWindows;
  w.names[static_cast<std::size_t>(w.worst + 1)] =
      names[static_cast<std::size_t>(std::min(w.worst, 5))];
  w.colors[static_cast<std::size_t>(w.worst + 1)] = mode_color(w.worst + 1);
  // Runs downward because an off window copies slot i + 1, which must be settled already; the slot
  // past the worst window is seeded above for the same reason. With the ITG names, a worst of 3
  // and windows 2 and 3 off, both take "Dec" from slot 4.
  for (int i = w.worst; i >= 1; --i) {
    const auto at = static_cast<std::size_t>(i);
    if (on[at - 1]) {
      w.names[at] = names[at - 1];
      w.colors[at] = mode_color(i);
    } else {
      w.names[at] = w.names[at + 1];
      w.colors[at] = w.colors[at + 1];
    }
  }
  return w;
}

void AddText(scene::Frame& pane, const char* font, const std::string& text, double x, double y,
             double zoom, const Color& color, double align = 0.5) {
  pane.add(scene::Text::make(font).xy(x, y).zoom(zoom).halign(align).diffuse(color).settext(text));
}

std::unique_ptr<scene::Frame> TimingPane(const ResultsContext& cx, const PaneArgs& args) {
  const PlayerNumber pn = args.player;
  const auto& stats = cx.player(pn).Stages.Stats;
  const auto record = stats.find(StageIndex(cx));
  // Without a record for this stage the span is empty, and the pane still shows its frame, window
  // names and labels, only without histogram and values.
  const std::span<const SequentialOffset> offsets = record == stats.end()
                                                        ? std::span<const SequentialOffset>()
                                                        : record->second.sequential_offsets;
  const Windows w = SettleWindows(cx, pn, offsets);
  const ActiveModifiers& mods = cx.player(pn).ActiveModifiers;

  std::shared_ptr<const HistogramPart> part;
  if (args.computed) {
    auto found = args.computed->find("Histogram");
    if (found != args.computed->end())
      part = std::any_cast<std::shared_ptr<const HistogramPart>>(found->second);
  }
  if (!part) {
    auto made = std::make_shared<HistogramPart>();
    made->counts = CountOffsets(offsets);
    const bool fa_plus = mods.ShowFaPlusPane && mods.ShowFaPlusWindow;
    const double fa1 = GetTimingWindow(cx.system, 1, "FA+") * 1000,
                 fa2 = GetTimingWindow(cx.system, 2, "FA+") * 1000;
    auto fa_it = cx.tl().JudgmentColors.find("FA+");
    const Color fa_color =
        fa_it == cx.tl().JudgmentColors.end() ? Look::Colors.Text : ColorFromHex(fa_it->second[1]);
    made->strip = HistogramStrip(made->counts.per_ms, w.range, [&](int ms) {
      const double a = std::abs(ms);
      if (fa_plus && a > fa1 && a <= fa2) return fa_color;
      return w.colors[static_cast<std::size_t>(DetermineTimingWindow(cx.system, a / 1000.0))];
    });
    // Stored as a pointer to const, the exact type the any_cast above asks for; storing `made`
    // itself would make the next lookup throw std::bad_any_cast. The key names no player or stage,
    // so one map must serve only one of each.
    part = made;
    if (args.computed) (*args.computed)["Histogram"] = part;
  }

  const std::string section = cx.screens.top_screen_name().empty()
                                  ? std::string(kScreenEvaluationStage)
                                  : cx.screens.top_screen_name();
  const auto text = [&](const char* key) {
    const ThemeResources& theme = cx.theme;
    return theme.has_string(section, key) ? theme.get_string(section, key)
                                          : theme.get_string(kScreenEvaluationStage, key);
  };
  const bool rarovovaz = ThemePrefText(cx.system, "VisualStyle") == "Rarovovaz";
  // The pane's left edge 150 left of the side's centre and its baseline 1.95 pane heights (351)
  // below the top of the landscape design; the panes' frames stand in the screen's height as the
  // score pane does (centred on its middle), so the baseline keeps 111 below the middle.
  auto pane = std::make_unique<scene::Frame>();
  pane->xy(-kWidth / 2, cx.display.height() / 2 + (1.95 * kHeight - 240));
  pane->add(scene::Quad::make()
                .name("BottomBar")
                .size(kWidth, kBottomBar)
                .xy(kWidth / 2, kBottomBar / 2)
                .diffuse(Look::Colors.Night));
  const double px_per_second = kWidth / (2 * w.range);
  for (int i = 1; i <= w.worst; ++i) {
    const auto at = static_cast<std::size_t>(i);
    // Merged windows share one name, which goes in the band nearest the centre that has it.
    if (i > 1 && w.names[at] == w.names[at - 1]) continue;
    const Color& c = w.colors[at];
    if (i == 1) {
      AddText(*pane, "Common Normal", w.names[at], kWidth / 2, 7, 0.65, c);
      continue;
    }
    // Halfway between this window's limit and the previous one's, mirrored for early and late.
    // With a range of 0.1 s (1500 px per second), limits of 0.02 and 0.04 s put the names 45 to
    // each side of the centre.
    const double mid =
        (GetTimingWindow(cx.system, i - 1) + GetTimingWindow(cx.system, i)) / 2 * px_per_second;
    AddText(*pane, "Common Normal", w.names[at], kWidth / 2 - mid, 7, 0.65, c);
    AddText(*pane, "Common Normal", w.names[at], kWidth / 2 + mid, 7, 0.65, c);
  }
  scene::Mesh& bars = pane->add(scene::Mesh::make(scene::MeshMode::QuadStrip).name("Histogram"));
  bars.set_vertices(part->strip);
  pane->add(scene::Quad::make()
                .name("ZeroLine")
                .size(1, kHeight - kTopBar - kBottomBar)
                .xy(kWidth / 2, -(kHeight - kTopBar - kBottomBar) / 2)
                .diffuse(Color{1, 1, 1, 0.666}));
  scene::Text& early = pane->add(scene::Text::make("Common Bold")
                                     .name("Early")
                                     .xy(10, -125)
                                     .zoom(0.3)
                                     .halign(0)
                                     .settext(text("Early")));
  if (rarovovaz) early.diffusealpha(0.5);
  pane->add(scene::Text::make("Common Bold")
                .name("Late")
                .xy(kWidth - 10, -125)
                .zoom(0.3)
                .halign(1)
                .settext(text("Late")));
  pane->add(scene::Quad::make()
                .name("TopBar")
                .size(kWidth, kTopBar)
                .xy(kWidth / 2, -(kHeight - kBottomBar) + kTopBar / 2)
                .diffuse(Look::Colors.Night)
                .diffusealpha(rarovovaz ? 0.5 : 1));
  const std::array<const char*, 4> labels = {"MeanTimingError", "MeanOffset", "StdDev", "MaxError"};
  const TimingCounts& c = part->counts;
  const std::array<double, 4> values = {c.mean_error, c.mean_offset, 3 * c.std_dev, c.max_error};
  const double widest = kWidth / 3 - 3 * 3;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const double x = 40 + static_cast<double>(i) * 220 / 3;
    scene::Text& label = pane->add(scene::Text::make("Common Normal")
                                       .name(labels[i])
                                       .xy(x, -160)
                                       .zoom(0.575)
                                       .settext(text(labels[i])));
    // Measured after the text is set and compared as drawn, at 0.575; the limit of 91 then goes
    // back to unzoomed units, about 158. Squeezed outer labels are also pinned 3 inside the pane's
    // edges, since 91 centred on 40 would start at -5.5.
    const double drawn = label.width() * 0.575;
    if (drawn > widest) {
      label.maxwidth(widest / 0.575);
      if (i == 0) label.halign(0).x(3);
      if (i == labels.size() - 1) label.halign(1).x(kWidth - 3);
    }
    if (part->strip.empty()) continue;
    pane->add(scene::Text::make("Common Normal")
                  .name(std::string(labels[i]) + "Value")
                  .xy(x, -148)
                  .zoom(0.8)
                  .settext(Ms(values[i])));
  }
  return pane;
}

}  // namespace

// Works in seconds and scales to milliseconds at the end. Offsets of 0.010 and -0.020 give a mean
// error of 15, a mean offset of -5, a deviation of about 21.2 and a largest error of 20.
TimingCounts CountOffsets(std::span<const SequentialOffset> offsets) {
  TimingCounts t;
  double sum = 0, sum_abs = 0;
  for (const SequentialOffset& o : offsets) {
    if (!Counted(o)) continue;
    const double v = *o.offset;
    ++t.counted;
    sum += v;
    sum_abs += std::abs(v);
    t.max_error = std::max(t.max_error, std::abs(v));
    // A plain cast would cut toward zero and make bin 0 two milliseconds wide.
    ++t.per_ms[static_cast<int>(std::floor(1000 * v))];
  }
  if (t.counted == 0) return t;
  const double mean = sum / t.counted;
  if (t.counted > 1) {
    double squares = 0;
    for (const SequentialOffset& o : offsets)
      if (Counted(o)) squares += (*o.offset - mean) * (*o.offset - mean);
    t.std_dev = std::sqrt(squares / (t.counted - 1)) * 1000;
  }
  t.mean_error = sum_abs / t.counted * 1000;
  t.mean_offset = mean * 1000;
  t.max_error *= 1000;
  return t;
}

double SmoothedCount(const std::map<int, int>& per_ms, int k, double range_ms) {
  double value = 0;
  for (int j = -3; j <= 3; ++j) {
    // Neighbours past the range fold back onto the edge bin, so the weights still add up to 1:
    // with a range of 180, k = 179 reads bin 180 for j = 1, 2 and 3, at 0.315 together.
    const double m = std::floor(std::clamp(static_cast<double>(k + j), -range_ms, range_ms) + 0.5);
    const auto it = per_ms.find(static_cast<int>(m));
    if (it != per_ms.end()) value += kWeights[static_cast<std::size_t>(j + 3)] * it->second;
  }
  return value;
}

std::vector<scene::Vertex> HistogramStrip(const std::map<int, int>& per_ms, double range_seconds,
                                          const std::function<Color(int ms)>& color_of) {
  std::vector<scene::Vertex> strip;
  // Also keeps the division by peak below from meeting a zero, as CountOffsets makes a bin only by
  // counting into it.
  if (per_ms.empty()) return strip;
  int furthest = 0, peak = 0;
  for (const auto& [ms, n] : per_ms) {
    furthest = std::max(furthest, std::abs(ms));
    peak = std::max(peak, n);
  }
  const double range_ms = 1000 * range_seconds;
  const int edge = static_cast<int>(std::floor(range_ms));
  const double step = kWidth / (2000 * range_seconds + 1);
  int i = 0;
  for (int k = -edge; k <= edge; ++k) {
    // Counted before the skip, so that skipped milliseconds still take up their slot. A range of
    // 0.1 s has 201 slots and k = 0 is slot 101, at about 150.75; counted after the skip, the
    // strip would slide left.
    ++i;
    if (std::abs(k) > furthest) continue;
    // A lone spike away from the range's edges reaches 0.37 of kTallest, about 50; the full 135
    // needs all seven bins under the weights to equal the peak.
    const double height = SmoothedCount(per_ms, k, range_ms) / peak * kTallest;
    const Color c = color_of(k);
    const double x = i * step;
    strip.push_back({.x = x, .y = 0, .color = c});
    strip.push_back({.x = x, .y = -height, .color = c});
  }
  return strip;
}

void DefineTimingPane(const ResultsContext& cx) {
  // The builder keeps a reference to cx, which must therefore outlive the registered pane.
  DefinePane(cx, 5, [&cx](const PaneArgs& args) { return TimingPane(cx, args); });
}

}  // namespace qlv::Results
