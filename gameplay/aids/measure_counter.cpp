/*
 * Shows where the player is in the chart's list of streams and breaks. Make builds the texts and
 * an update function that follows the song position; each time the measure grows it moves a
 * one-based segment index forward by at most one, then asks GetTextForMeasure what each text
 * shows. The index, the last measure and the text pointers sit in one shared record, whose index
 * and measure "On" and a song change reset.
 */
#include "gameplay/aids/measure_counter.hpp"

#include <array>
#include <cmath>
#include <cstdio>

#include "core/notefield.hpp"
#include "core/system.hpp"
#include "gameplay/aids/aids_frame.hpp"
#include "platform/gameplay.hpp"
#include "scene/text.hpp"

namespace qlv {

namespace {

constexpr int kLookaheads = 3;

int Length(const SegmentRecord& s) {
  return s.streamEnd - s.streamStart;
}
// Counts from 1 inside the segment: with a start of 4, measure 5.25 gives 2, and 3.75, just before
// it, gives 0.
int CountIn(double m, const SegmentRecord& s) {
  return static_cast<int>(std::floor(m - s.streamStart)) + 1;
}

}  // namespace

double MeasureOfBeat(double beat) {
  return std::isfinite(beat) ? std::floor(beat) / 4 : 0;
}

bool IsEndOfStream(double m, std::span<const SegmentRecord> segs, std::size_t index) {
  if (index < 1 || index > segs.size()) return false;
  const SegmentRecord& s = segs[index - 1];
  // A segment from 4 to 8 has length 4: measure 7.75 counts 4 and stays in it, while 8 counts 5
  // and ends it.
  return CountIn(m, s) > Length(s);
}

CounterText GetTextForMeasure(double m, std::span<const SegmentRecord> segs, std::size_t j,
                              bool lookahead) {
  char text[32];
  if (m < 0 && !segs.empty()) {
    const SegmentRecord& first = segs.front();
    const int lead = static_cast<int>(std::floor(-m)) + 1;
    if (!lookahead) {
      // A leading break is joined to the lead-in: at measure -0.25 lead is 1, so a break of 4
      // shows (5).
      std::snprintf(text, sizeof text, "(%d)", first.isBreak ? lead + Length(first) : lead);
      return {text, 0.5};
    }
    if (!first.isBreak) --j;  // the lead-in rest takes the first place
  }
  if (j < 1 || j > segs.size()) return {"", std::nullopt};
  const SegmentRecord& s = segs[j - 1];
  const int length = Length(s);
  const int count = CountIn(m, s);
  if (s.isBreak) {
    // Counts down: a break of 4 shows (4) in its first measure and (1) in its last.
    std::snprintf(text, sizeof text, "(%d)", lookahead ? length : length - count + 1);
    return {text, lookahead ? 0.4 : 0.5};
  }
  if (lookahead) {
    std::snprintf(text, sizeof text, "%d", length);
    return {text, 0.45};
  }
  if (count == 0) {
    std::snprintf(text, sizeof text, "%d", length);
    return {text, 0.5};
  }
  std::snprintf(text, sizeof text, "%d/%d", count, length);
  return {text, 1.0};
}

std::unique_ptr<scene::Frame> MeasureCounter::Make(System& sys, PlayerNumber pn,
                                                   const HudPlacement& at) {
  const ActiveModifiers& o = sys.player(pn).ActiveModifiers;
  if (sys.global().GameMode == "Casual" || o.MeasureCounter.empty() || o.MeasureCounter == "None")
    return nullptr;
  const int lookaheads = o.HideLookahead ? 0 : kLookaheads;
  const AidColumns cols = AidColumnsOf(sys);
  const Value fw = GetNotefieldWidth(sys);
  const double c = (fw.is_number() ? fw.as_number() : cols.width) / cols.count;
  auto root = std::make_unique<scene::Frame>(
      scene::Frame::make().name("MeasureCounter").xy(GetNotefieldX(sys, pn).value_or(0), at.y));
  struct Live {
    std::array<scene::Text*, kLookaheads + 1> texts{};
    int count = 0;
    std::size_t index = 1;
    double previous = -1;
  };
  auto live = std::make_shared<Live>();
  live->count = lookaheads + 1;
  const std::string font = CounterFont(sys, o.ComboFont);
  // The farthest lookahead first, so the main counter is drawn over the others.
  for (int k = lookaheads; k >= 0; --k) {
    // With columns 64 wide the texts stand at 0, 44.8, 89.6 and 134.4; MeasureCounterLeft moves
    // them all one column to the left.
    double x = 0.7 * k * c;
    if (o.MeasureCounterLeft) x -= c;
    live->texts[static_cast<std::size_t>(k)] =
        &root->add(scene::Text::make(font)
                       .name(k == 0 ? std::string("Counter") : "Lookahead" + std::to_string(k))
                       .zoom(0.35 - 0.05 * k)
                       .shadowlength(1)
                       .x(x));
  }
  auto reset = [live](scene::Actor&) {
    live->index = 1;
    live->previous = -1;
    for (int k = 0; k < live->count; ++k) live->texts[static_cast<std::size_t>(k)]->visible(true);
  };
  root->on("On", reset).on(GameplayMessages::CurrentSongChanged, reset);
  root->set_update_function([&sys, pn, live](scene::Actor&, double) {
    const std::vector<SegmentRecord>& segs = sys.player(pn).Streams.Measures;
    if (segs.empty()) return;
    const double m = MeasureOfBeat(sys.svc.position.song_beat());
    // Skips frames in which the quarter-measure step hasn't moved on. Going back in the song
    // changes nothing until a reset.
    if (!(m > live->previous)) return;
    live->previous = m;
    if (IsEndOfStream(m, segs, live->index)) ++live->index;
    for (int k = 0; k < live->count; ++k) {
      scene::Text& t = *live->texts[static_cast<std::size_t>(k)];
      const CounterText shown =
          GetTextForMeasure(m, segs, live->index + static_cast<std::size_t>(k), k > 0);
      if (!shown.grey) {
        // Nothing shows the text again before a reset. That holds because the index never goes
        // down, so a place past the last segment stays past it.
        t.visible(false);
        continue;
      }
      t.settext(shown.text);
      t.diffuse(Color{*shown.grey, *shown.grey, *shown.grey, 1});
    }
  });
  return root;
}

}  // namespace qlv
