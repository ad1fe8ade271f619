/*
 * Turns a player's hits into marks on a timing bar or into an EARLY/LATE word. Make copies the
 * modifiers and timing windows into an ErrorBarFacts once, so a bar keeps the values it was made
 * with. ErrorBar::Build sends this player's engine judgments and early hits to the style's Draw,
 * which asks ErrorBarDraws whether the hit counts and then updates actors made in Build.
 * BarWindows and BarSegment have to skip the same windows, because a segment's index is its place
 * in the vector that BarWindows returns.
 */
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
  // A game mode without a colour list gets white for all five windows. A list that is found is
  // read at 0 to 4, so it needs at least five entries.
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
  // Either sign is enough: an offset of -0.02 without the Early flag still counts as early.
  e.early = params.get("Early").truthy() || (e.offset && *e.offset < 0);
  return e;
}

}  // namespace

// Cuts more in ITG than elsewhere. With trim "Excellent", ITG loses W3, W4 and W5, while another
// mode loses W5 alone.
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

// A window that is off or trimmed adds no entry, so later ones move down a place. With all five on
// and fa_plus set there are six entries; trimming W4 and W5 leaves four.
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

// Takes the last entry as the widest, relying on the inner-first order. A last size of 0.16 gives
// 80 / 0.16 = 500 units a second. The emptiness test must come before back().
double BarScale(const std::vector<BarWindow>& windows) {
  if (windows.empty() || !(windows.back().size > 0)) return 0;
  return kBarWidth / 2 / windows.back().size;
}

double TextThreshold(const ErrorBarFacts& f) {
  for (std::size_t i = 0; i < 5; ++i) {
    if (!f.windows[i]) continue;
    return i == 0 && f.fa_plus ? f.fa_plus_w1 : f.sizes[i];
  }
  // With every window off, a threshold of 0 makes the Text style label any hit whose offset isn't
  // exactly zero.
  return 0;
}

bool ErrorBarDraws(const JudgmentEvent& e, bool early_hit, bool trims, const ErrorBarFacts& f) {
  if (trims && TrimmedResult(e.tap, f.trim, f.game_mode)) return false;
  if (early_hit) return true;
  if (e.hold) return false;
  // Skipping these keeps a note from being drawn twice. A better final result, such as W3, still
  // gets its own mark.
  if (e.early_result != TapResult::None && (e.tap == TapResult::W4 || e.tap == TapResult::W5))
    return false;
  return true;
}

// k moves on just for windows that BarWindows also keeps. With fa_plus set and W2 off, W1 takes 0
// and 1, so window 3 gives 2.
std::optional<std::size_t> BarSegment(const ErrorBarFacts& f, int window) {
  std::size_t k = 0;
  for (int i = 1; i <= 5; ++i) {
    const std::size_t idx = static_cast<std::size_t>(i - 1);
    if (!f.windows[idx] || TrimmedResult(kTapGrades[idx], f.trim, f.game_mode)) continue;
    if (i == 1 && f.fa_plus) {
      if (window == 0) return k;
      if (window == 1) return k + 1;
      k += 2;
    } else {
      if (window == i) return k;
      ++k;
    }
  }
  return std::nullopt;
}

ErrorBar::ErrorBar(System& sys, PlayerNumber pn, const ErrorBarPlacement& place,
                   ErrorBarFacts facts)
    : Widget(sys), pn_(pn), place_(place), facts_(std::move(facts)) {}

void ErrorBar::Build() {
  root().xy(GetNotefieldX(sys(), pn_).value_or(0), place_.y);
  // The judgment comes from the engine rather than the message and may be null; the other player's
  // are dropped.
  on(root(), GameplayMessages::Judgment, [this] {
    const JudgmentEvent* event = EngineJudgment(sys());
    if (event && event->player == pn_) Draw(*event, false);
  });
  on(root(), GameplayMessages::EarlyHit, [this](scene::Actor&, const Value& p) {
    const JudgmentEvent event = ReadEarlyHit(p);
    if (event.player == pn_) Draw(event, true);
  });
}

namespace {

// "Text": EARLY or LATE beside the field for a hit outside the top window.
class TextErrorBar final : public ErrorBar {
 public:
  // The base constructor has already moved from the facts parameter, so the threshold must read
  // the stored facts_.
  TextErrorBar(System& sys, PlayerNumber pn, const ErrorBarPlacement& place, ErrorBarFacts facts)
      : ErrorBar(sys, pn, place, std::move(facts)), threshold_(TextThreshold(facts_)) {}

 private:
  void Build() override {
    ErrorBar::Build();
    text_ = add(scene::Text::make(CounterFont(sys(), "Darid"))
                    .name("Text")
                    .zoom(0.25)
                    .shadowlength(1)
                    .diffusealpha(0)
                    .reservetweens(1));
  }
  void Draw(const JudgmentEvent& e, bool early_hit) override {
    // Passing false for trims means this style labels trimmed results too.
    if (GradeOf(e.tap) == 0 || !ErrorBarDraws(e, early_hit, false, facts_)) return;
    text_->finishtweening();
    if (e.offset && std::fabs(*e.offset) > threshold_) {
      text_->settext(e.early ? "EARLY" : "LATE");
      text_->x(e.early ? -40 : 40).diffuse(Color{1, 1, 1, 1}).sleep(kTickTime).diffusealpha(0);
    } else {
      // A hit within the threshold, or one without an offset, clears the word left by the hit
      // before.
      text_->diffusealpha(0);
    }
  }

  double threshold_;
  Part<scene::Text> text_;
};

// "Colorful" and "Monochrome": the windows' segments either side of the middle, flashed as a
// hit lands in them, and the ticks (ten in turn with ErrorBarMultiTick, else one) at the hits'
// offsets; the bar shows for a while after each hit.
class WindowsErrorBar final : public ErrorBar {
 public:
  // Members are set in declaration order, so windows_ must stay declared ahead of scale_, which is
  // worked out from it. For one colour, a maxHeight of 6 gives 6, 30 gives 10 and 1 gives 2.
  WindowsErrorBar(System& sys, PlayerNumber pn, const ErrorBarPlacement& place, ErrorBarFacts facts,
                  bool one_colour)
      : ErrorBar(sys, pn, place, std::move(facts)),
        one_colour_(one_colour),
        multi_(sys.player(pn).ActiveModifiers.ErrorBarMultiTick),
        windows_(BarWindows(facts_)),
        scale_(BarScale(windows_)),
        height_(one_colour ? std::min(kBarHeight, std::max(2.0, place.maxHeight)) : kBarHeight) {}

 private:
  void Build() override {
    ErrorBar::Build();
    // Zoom 0 hides the whole bar until the first hit.
    bar_ = add(scene::Frame::make().name("Bar").zoom(0));
    bar_->add(scene::Quad::make()
                  .name("Background")
                  .size(kBarWidth + 4, height_ + 4)
                  .diffuse(Color{0, 0, 0, 1}));
    AddSegments();
    // Room for what a hit queues on each: a tick's wait and fade, a window's flash, the bar's
    // wait.
    const int tick_count = multi_ ? 10 : 1;
    for (int i = 0; i < tick_count; ++i)
      ticks_.push_back(add(bar_, scene::Quad::make()
                                     .name("Tick" + std::to_string(i + 1))
                                     .size(2, height_ + 4)
                                     .diffuse(Color{kTickColor.r, 0, 0, 0})
                                     .reservetweens(2)));
    for (const auto* segments : {&early_, &late_})
      for (const Part<scene::Quad>& q : *segments) q->reservetweens(1);
    bar_->reservetweens(1);
  }

  // Each window's early and late segment, from the most exact in the middle outwards.
  void AddSegments() {
    // inner holds the edge of the window before. At a scale of 500, sizes 0.02 and 0.04 make the
    // second segment span 10 to 20 units, so it is 10 wide and centred at -15 and 15.
    double inner = 0;
    for (std::size_t k = 0; k < windows_.size(); ++k) {
      const double outer = windows_[k].size * scale_;
      Color c = one_colour_ ? Color{1, 1, 1, 1} : windows_[k].color;
      c.a = 0.3;
      // The number counts drawn segments, from 0 with fa_plus and from 1 without, so it can differ
      // from the grade when a window is left out.
      const std::size_t n = facts_.fa_plus ? k : k + 1;
      const double w = std::max(0.0, outer - inner);
      early_.push_back(add(bar_, scene::Quad::make()
                                     .name("EarlyW" + std::to_string(n))
                                     .size(w, height_)
                                     .x(-(inner + outer) / 2)
                                     .diffuse(c)));
      late_.push_back(add(bar_, scene::Quad::make()
                                    .name("LateW" + std::to_string(n))
                                    .size(w, height_)
                                    .x((inner + outer) / 2)
                                    .diffuse(c)));
      inner = outer;
    }
  }

  void Draw(const JudgmentEvent& e, bool early_hit) override {
    const int grade = GradeOf(e.tap);
    if (grade == 0 || !ErrorBarDraws(e, early_hit, true, facts_)) return;
    // The window hit: 1..5 among all windows, the split Fantastic's inner half 0.
    int window = grade;
    bool top = grade == 1;
    if (facts_.fa_plus && grade == 1) {
      const bool w0 = IsW0Judgment(sys(), e, pn_);
      window = w0 ? 0 : 1;
      top = w0;
    }
    scene::Quad& tick = *ticks_[next_tick_];
    // After the tenth tick comes the first again, so an eleventh hit reuses the oldest mark. With
    // a single tick the index stays 0.
    next_tick_ = (next_tick_ + 1) % ticks_.size();
    tick.finishtweening();
    // Ends the earlier hit's wait, so that its queued zoom(0) can't close the bar under the new
    // hit.
    bar_->finishtweening();
    bar_->zoom(1);
    const auto flash = [](scene::Quad& q) {
      q.finishtweening();
      q.diffusealpha(1).linear(kTickTime).diffusealpha(0.3);
    };
    // A result without a segment flashes nothing, but its tick is still placed below.
    if (const std::optional<std::size_t> segment = BarSegment(facts_, window);
        segment && *segment < early_.size()) {
      const bool early = e.offset && *e.offset < 0;
      // A hit in the innermost window flashes both sides. Otherwise the offset's sign picks one,
      // and a hit without an offset goes to the late side.
      if (top || early) flash(*early_[*segment]);
      if (top || !early) flash(*late_[*segment]);
    }
    // At a scale of 500, an offset of -0.03 puts the tick at -15; without an offset it stands in
    // the middle.
    tick.x(e.offset.value_or(0) * scale_).diffusealpha(1);
    // Both ways take 0.5 seconds (0.03 + 0.47, or kTickTime), the same as the bar's wait, so tick
    // and bar go together.
    if (multi_)
      tick.sleep(0.03).linear(0.47).diffusealpha(0);
    else
      tick.sleep(kTickTime).diffusealpha(0);
    bar_->sleep(kTickTime).zoom(0);
  }

  bool one_colour_, multi_;
  std::vector<BarWindow> windows_;
  double scale_, height_;
  Part<scene::Frame> bar_;
  std::vector<Part<scene::Quad>> early_, late_, ticks_;
  std::size_t next_tick_ = 0;
};

}  // namespace

std::unique_ptr<scene::Frame> ErrorBar::Make(System& sys, PlayerNumber pn,
                                             const ErrorBarPlacement& place) {
  const std::string& style = sys.player(pn).ActiveModifiers.ErrorBar;
  if (sys.global().GameMode == "Casual" || style == "None") return nullptr;
  ErrorBarFacts facts = FactsOf(sys, pn);
  if (style == "Colorful" || style == "Monochrome") {
    const bool one_colour = style == "Monochrome";
    return Mount<WindowsErrorBar>(sys, one_colour ? "ErrorBarMonochrome" : "ErrorBarColorful", pn,
                                  place, std::move(facts), one_colour)
        .first;
  }
  if (style == "Text")
    return Mount<TextErrorBar>(sys, "ErrorBarText", pn, place, std::move(facts)).first;
  // A style that matches none of the names gets no bar.
  return nullptr;
}

}  // namespace qlv
