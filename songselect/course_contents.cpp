/*
 * Shows the current trail as a scrolling list drawn with a small fixed set of row actors that are
 * reused as it moves. A trail change refills the list, which puts the scroller back at the top and
 * replays the rows' opening. On each frame the scroller is stepped, a message goes out while it
 * rests, and the rows are placed again only if its position moved. The handlers share one List,
 * which keeps the scroller at a fixed address; its timer callback captures that address, so the
 * scroller must not be moved or copied.
 */
#include "songselect/course_contents.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/system.hpp"
#include "look/layouts.hpp"
#include "look/look.hpp"
#include "platform/services.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"

namespace qlv {
namespace {

constexpr int kRowsDrawn = 8;
constexpr int kRowsShown = 4;
constexpr double kSpacing = 23;
constexpr double kBandWidth = 300, kCardMargin = 10;
constexpr std::size_t kMostEntries = 1000;

struct Row {
  scene::Frame* root = nullptr;
  scene::Text* title = nullptr;
  // Indexed by the player number, as are the trails in Place.
  std::array<scene::Text*, 2> meters{};
};

struct List {
  explicit List(System& s) : sys(s) {}
  System& sys;
  CourseScroller scroller;
  std::array<Row, kRowsDrawn> rows{};
  Value params = Value::table();
};

std::string MeterText(const TrailEntry& e) {
  return e.steps ? std::to_string(e.steps->meter) : "?";
}

void Place(List& l) {
  const double pos = l.scroller.position();
  // The eight rows start two entries above the position. At 2.75 they hold entries 0 to 7, of
  // which 3 to 6 are visible, at offsets 0.25 to 3.25.
  const int first = static_cast<int>(std::floor(pos)) - 2;
  const Trail* trails[2] = {l.sys.svc.selection.current_trail(PlayerNumber::P1),
                            l.sys.svc.selection.current_trail(PlayerNumber::P2)};
  // The same choice as in Fill, player 1's trail before player 2's. The entry count comes from
  // there, so indexing this trail below relies on Fill having run since the trail last changed.
  const Trail* any = trails[0] ? trails[0] : trails[1];
  const int n = l.scroller.entries();
  for (int i = 0; i < kRowsDrawn; ++i) {
    Row& row = l.rows[static_cast<std::size_t>(i)];
    const int entry = first + i;
    const double offset = entry - pos;
    // Only the entry rested on and the three after it show.
    const bool on = any && entry >= 0 && entry < n && offset > -0.5 && offset < kRowsShown - 0.5;
    row.root->visible(on);
    if (!on) continue;
    row.root->y(offset * kSpacing);
    const TrailEntry& e = any->entries[static_cast<std::size_t>(entry)];
    row.title->settext(e.song ? e.song->display_full_title() : "??????????");
    for (PlayerNumber pn : kPlayers) {
      scene::Text* meter = row.meters[static_cast<std::size_t>(pn)];
      const Trail* trail = trails[static_cast<std::size_t>(pn)];
      // The other player's trail may be shorter than the one the titles come from, so its length
      // is checked on its own.
      const bool shown = trail && l.sys.svc.players.is_side_joined(pn) &&
                         static_cast<std::size_t>(entry) < trail->entries.size();
      meter->visible(shown);
      if (!shown) continue;
      const TrailEntry& mine = trail->entries[static_cast<std::size_t>(entry)];
      meter->settext(MeterText(mine));
      // An entry without a chart shows "?" in the colour of the trail's own difficulty.
      meter->diffuse(
          StockDifficultyColor(mine.steps ? mine.steps->difficulty.str() : trail->difficulty));
    }
  }
}

void Fill(List& l) {
  const Trail* trail = l.sys.svc.selection.current_trail(PlayerNumber::P1);
  if (!trail) trail = l.sys.svc.selection.current_trail(PlayerNumber::P2);
  l.scroller.reset(trail ? static_cast<int>(std::min(trail->entries.size(), kMostEntries)) : 0);
  for (int i = 0; i < kRowsDrawn; ++i) {
    scene::Frame& row = *l.rows[static_cast<std::size_t>(i)].root;
    // Any opening still running is finished first, so that the new one starts from a known state.
    // Row i waits 0.125 * i seconds, then opens in height, then in width, then shrinks to 0.875.
    // At the top, rows 0 and 1 stand for entries before the first, so the first visible row is row
    // 2, which opens after 0.25 s.
    row.finishtweening().zoomy(0).zoomx(0);
    row.sleep(0.125 * i).linear(0.125).zoomy(1).linear(0.05).zoomx(1).decelerate(0.1).zoom(0.875);
  }
  Place(l);
}

}  // namespace

// The name is accepted with or without its "Difficulty_" prefix; edits and unknown names come out
// light grey.
Color StockDifficultyColor(const std::string& difficulty) {
  std::string_view d = difficulty;
  if (d.starts_with("Difficulty_")) d.remove_prefix(11);
  if (d == "Beginner") return Look::Rgb(0xff32f8);
  if (d == "Easy") return Look::Rgb(0x2cff00);
  if (d == "Medium") return Look::Rgb(0xfee600);
  if (d == "Hard") return Look::Rgb(0xff2f39);
  if (d == "Challenge") return Look::Rgb(0x1cd8ff);
  return Color{0.8, 0.8, 0.8, 1};
}

void CourseScroller::reset(int entry_count) {
  entries_ = entry_count;
  position_ = 0;
  // No real position is -1, so the first step after a reset does not count as resting.
  last_position_ = -1;
  destination_ = 0;
  // A wait left over from the previous list would otherwise send the new one down too early.
  top_wait_.cancel();
  rest_ = clock_.after(kPause, nullptr);
}

int CourseScroller::step(double dt) {
  // Resting means that the previous step did not move the list, so the index is reported from the
  // second still frame onward and on each one after it, not once per rest.
  const bool resting = position_ == last_position_;
  last_position_ = position_;
  // Heading: down to the last entry, then back up to the first.
  if (std::floor(position_) >= last()) destination_ = 0;
  // A rest lasts the frames after the one it began on.
  const bool rested = rest_.waiting();
  clock_.advance(dt);
  if (!rested) move(dt);
  // Rounding to the nearest entry keeps the index right on the frame a rest ends, when move() has
  // already run: heading up from entry 3, position 1.93 gives floor(2.43) + 1 = 3.
  return resting ? static_cast<int>(std::floor(position_ + 0.5)) + 1 : 0;
}

// Called only when no rest was pending at the start of the frame. At 4 entries a second,
// neighbouring entries are 0.25 s apart. Stopping on the whole number, rather than just past it,
// lets the position equal the destination exactly, which the wait at the top depends on. That wait
// follows the ordinary rest, so the first entry is held for about a second.
void CourseScroller::move(double dt) {
  if (position_ != destination_) {
    const double dir = destination_ > position_ ? 1 : -1;
    const double next = position_ + dir * kEntriesPerSecond * dt;
    // Each entry passed is a rest.
    const double crossed = dir > 0 ? std::floor(next) : std::ceil(next);
    if ((dir > 0 && crossed > position_) || (dir < 0 && crossed < position_)) {
      position_ = crossed;
      rest_ = clock_.after(kPause, nullptr);
    } else {
      position_ = next;
    }
  } else if (position_ <= 0 && last() > 0 && !top_wait_.waiting()) {
    // The wait at the top counts from this frame; the list heads down on the frame it ends.
    top_wait_ = clock_.after(kPause, [this] { destination_ = last(); });
  }
}

std::unique_ptr<scene::Frame> CourseContentsList(System& sys) {
  auto l = std::make_shared<List>(sys);
  // The card's right edge stands at the screen's half width in the column; the band ends just
  // inside it, where the grid's narrow column would stand.
  const double cx = sys.svc.display.width() / 2;
  auto root = std::make_unique<scene::Frame>(
      scene::Frame::make()
          .name("StepsDisplayList")
          .xy(cx - kCardMargin - kBandWidth / 2, SSMLayout::ColumnHeight(sys) / 2 + 67));
  // Row 0 of the visible four is centred at y 0 and row 3 at 69, so the plate is centred at 34.5;
  // its height is 4 * 23 + 6 = 98.
  root->add(scene::Quad::make()
                .name("Plate")
                .size(kBandWidth, kRowsShown * kSpacing + 6)
                .y((kRowsShown - 1) * kSpacing / 2)
                .diffuse(Look::Rgb(0x1e282f))
                .diffusealpha(0.5));
  auto& list = root->add(scene::Frame::make().name("CourseContents"));
  for (int i = 0; i < kRowsDrawn; ++i) {
    Row& row = l->rows[static_cast<std::size_t>(i)];
    row.root = &list.add(scene::Frame::make().name("Row" + std::to_string(i + 1)));
    row.title = &row.root->add(scene::Text::make(Look::Fonts.Body16)
                                   .name("Title")
                                   .zoom(0.7)
                                   .maxwidth(240 / 0.7)
                                   .diffuse(Look::Colors.Text));
    for (PlayerNumber pn : kPlayers) {
      const double side = pn == PlayerNumber::P1 ? -1 : 1;
      row.meters[static_cast<std::size_t>(pn)] =
          &row.root->add(scene::Text::make(Look::Fonts.Display22)
                             .name(std::string("Meter") + std::string(ShortName(pn)))
                             .zoom(0.55)
                             .x(side * (kBandWidth / 2 - 14)));
    }
  }
  root->on("On", [l](scene::Actor&) { Fill(*l); });
  // Either player's trail change restarts the whole list from the top.
  for (const char* message : {"CurrentTrailP1Changed", "CurrentTrailP2Changed"})
    root->on(message, [l](scene::Actor&) { Fill(*l); });
  root->set_update_function([l](scene::Actor&, double dt) {
    const double before = l->scroller.position();
    if (const int index = l->scroller.step(dt)) {
      // One table is reused for all broadcasts, so a receiver that keeps it would see later
      // indices in it.
      l->params.as_table().set("index", Value(static_cast<double>(index)));
      l->sys.svc.messages.broadcast("UpdateTrailText", l->params);
    }
    if (l->scroller.position() != before) Place(*l);
  });
  return root;
}

}  // namespace qlv
