/*
 * Lays out two text cards on a sync screen so that they keep clear of what is already drawn there.
 * A placement pass starts in place(), which reads the current room, derives scale and wrap width,
 * sets the texts, measures them and hands the sizes to PlaceSyncCards; put() then moves and
 * resizes the frames. The geometry functions touch no display object, so they depend only on their
 * arguments. Notices visibility combines has_notices_ with paused_, while Help fades through its
 * body's alpha and is hidden for a pause through its frame.
 */
#include "gameplay/sync_cards.hpp"

#include <algorithm>
#include <vector>

#include "core/system.hpp"
#include "look/glass.hpp"
#include "look/look.hpp"
#include "scene/all.hpp"

namespace qlv {
namespace {

// A stretch down the screen that a card must avoid, in screen units.
struct Taken {
  double top = 0, foot = 0;
};

// The comparisons are strict, so spans that only touch at an edge don't cross.
bool Crosses(double x0, double x1, double band0, double band1) {
  return x1 > band0 && x0 < band1;
}

double CardLeft(const SyncCardsScale& s, double W, double w) {
  if (s.tight) return W / 2 - w / 2;
  return s.away > 0 ? s.room.x1 - w : s.room.x0;
}

// Finds the highest top at which a card of height h fits between start and foot, keeping 6 units
// from each taken stretch and from the foot. With start 100, foot 480, h 50 and 120..200 taken,
// the first gap gives 14, so start moves to 206 and that is returned.
std::optional<double> SpotFor(std::vector<Taken> taken, double start, double foot, double h) {
  std::sort(taken.begin(), taken.end(),
            [](const Taken& a, const Taken& b) { return a.top < b.top; });
  for (const Taken& t : taken) {
    if (t.top - 6 - start >= h) return start;
    // The max keeps start from moving back up when a stretch ends above an earlier one that
    // overlaps it.
    start = std::max(start, t.foot + 6);
  }
  if (foot - 6 - start >= h) return start;
  return std::nullopt;
}

}  // namespace

SyncCardsScale SyncCardsScaleOf(const SyncRoom& room, bool any_step_stats) {
  const Hud::HudView& v = room.view;
  SyncCardsScale s;
  s.room = Hud::FreeArea(v);
  s.tight = s.room.x1 - s.room.x0 < 120;
  // Must follow the tight test, since it replaces the narrow stretch that was measured. At W 640
  // the room becomes 160..480.
  if (s.tight) s.room = {std::max(8.0, v.W / 2 - 160), std::min(v.W - 8, v.W / 2 + 160)};
  s.away = v.field(room.master).x < (s.room.x0 + s.room.x1) / 2 ? 1 : -1;
  s.larger = std::max(1.0, v.fingertip / 44);
  const double across = s.room.x1 - s.room.x0;
  s.zoom = (across < 200 ? 0.5 : 0.6) * s.larger;
  s.help_zoom = any_step_stats && !s.tight ? std::min(s.zoom, 0.7) : s.zoom;
  // The 20 is the card's side padding, so text and padding together stay within the stretch: 180
  // across at larger 1 wraps at 160.
  s.wrap = std::min(300 * s.larger, across) - 20;
  return s;
}

SyncCardsPlacement PlaceSyncCards(const SyncRoom& room, const SyncCardsScale& s,
                                  bool any_step_stats, const std::optional<Hud::Square>& column,
                                  double nw, double nh, double hw, double hh) {
  const Hud::HudView& v = room.view;
  const bool has_notices = nh > 0;
  const double widest = std::max(has_notices ? nw : 0.0, hw);
  // One band, as wide as the wider card, decides which obstacles count for both cards.
  const double band0 = CardLeft(s, v.W, widest), band1 = band0 + widest;
  const bool column_counts =
      column && Crosses(column->x - column->w / 2, column->x + column->w / 2, band0, band1);
  const double column_top = column ? column->y - column->h / 2 : 0;
  const double column_foot = column ? column->y + column->h / 2 : 0;
  const double under = room.under_plates();
  const std::optional<double> pad = room.pad_top(band0, band1);
  SyncCardsPlacement out;
  out.notices = {has_notices, CardLeft(s, v.W, nw), 0, nw, nh};
  out.help = {true, CardLeft(s, v.W, hw), 0, hw, hh};
  if (s.tight) {
    // When tight the cards are stacked, Notices above Help, and placed as one pile.
    const double pile = (has_notices ? nh + 6 : 0) + hh;
    double top = 0;
    if (v.field(room.master).reverse) {
      top = under + 6;
      if (column_counts) top = std::max(top, column_foot + 6);
    } else {
      double foot = v.H - 6;
      if (pad) foot = std::min(foot, *pad - 6);
      if (column_counts) foot = std::min(foot, column_top - 6);
      // The pile is built up from the foot, but the plates' limit wins: with H 480, no pad or
      // column and a pile of 100, top is 374 unless under + 6 is greater.
      top = std::max(foot - pile, under + 6);
    }
    out.notices.top = top;
    out.help.top = top + (has_notices ? nh + 6 : 0);
    return out;
  }
  std::vector<Taken> taken;
  for (const auto& t : room.tallies)
    if (t && Crosses(t->x - t->w / 2, t->x + t->w / 2, band0, band1))
      taken.push_back({t->top, t->top + t->h});
  const bool over_card =
      room.card && room.card->layout != "bar" && !any_step_stats &&
      Crosses(room.card->cx - room.card->w / 2, room.card->cx + room.card->w / 2, band0, band1);
  if (over_card) taken.push_back({room.card->top, room.card->top + room.card->h});
  // The versus span's x0 and x1 serve here as top and foot; across, it counts as the middle 150
  // units.
  if (room.versus && Crosses(v.W / 2 - 75, v.W / 2 + 75, band0, band1))
    taken.push_back({room.versus->x0, room.versus->x1});
  // Taken down to the screen's foot, so no card is fitted beneath the pad's top.
  if (pad) taken.push_back({*pad, v.H});
  if (column_counts) taken.push_back({column_top, column_foot});
  // With no spot: over the song card, beside the column on the far side from its end of the
  // screen (under a column in the upper half, over one in the lower, as the strip at the lanes'
  // end is), or under the plates; then kept below the line given, above the foot and under the
  // plates, in that order.
  const auto fallback = [&](SyncCardBox& box, std::optional<double> below) {
    double top = under + 6;
    if (over_card) {
      top = room.card->top + 6;
      const double w = std::max(box.w, room.card->w);
      box.left = room.card->cx - w / 2;
      box.w = w;
    } else if (column_counts) {
      // The sum exceeds H when the column's middle is in the lower half: for 300..400 on a height
      // of 480, a box 60 high goes above it at 234.
      top = column_top + column_foot > v.H ? column_top - 6 - box.h : column_foot + 6;
    }
    if (below && top < *below) top = *below;
    if (top + box.h > v.H - 6) top = v.H - 6 - box.h;
    box.top = std::max(top, under + 6);
  };
  if (has_notices) {
    if (const std::optional<double> spot = SpotFor(taken, under + 6, v.H, nh))
      out.notices.top = *spot;
    else
      fallback(out.notices, std::nullopt);
    // Help's search must see Notices as taken. It starts again from the plates, so a shorter Help
    // can land in a gap above Notices.
    taken.push_back({out.notices.top, out.notices.top + nh});
  }
  if (any_step_stats) {
    out.help.top = v.H - 6 - hh;
  } else if (const std::optional<double> spot = SpotFor(taken, under + 6, v.H, hh)) {
    out.help.top = *spot;
  } else {
    fallback(out.help,
             has_notices ? std::optional<double>(out.notices.top + nh + 6) : std::nullopt);
  }
  return out;
}

// Only the words come from the theme, with English when a string is absent; the key names are
// fixed here.
std::string SyncHelpText(const System& sys) {
  const ThemeResources& theme = sys.svc.theme;
  const auto line = [&](const char* key, const char* fallback) {
    return theme.has_string("ScreenSyncOverlay", key) ? theme.get_string("ScreenSyncOverlay", key)
                                                      : std::string(fallback);
  };
  return line("revert_sync_changes", "Revert sync changes") + ":  F4\n" +
         line("change_bpm", "Current BPM") + ":  F9/F10\n" +
         line("change_song_offset", "Song offset") + ":  F11/F12\n" +
         line("change_machine_offset", "Machine offset") + ":  Shift + F11/F12\n" +
         line("hold_alt", "Hold Alt for smaller steps");
}

SyncCards::SyncCards(System& sys, scene::Frame& layer) : sys_(sys) {
  notices_ = make(layer, "Notices", Look::Colors.Cyan);
  help_ = make(layer, "Help", Look::Colors.Text);
  notices_.frame->visible(false);
  // Hidden by alpha rather than visibility, so that the fade in show_help() and the pause switch
  // work independently.
  help_.body->diffusealpha(0);
  help_.text->settext(SyncHelpText(sys));
}

SyncCards::Card SyncCards::make(scene::Frame& layer, const char* name, Color text_color) {
  Card c;
  c.frame = &layer.add(scene::Frame::make().name(name));
  c.body = &c.frame->add(scene::Frame::make().name("Body"));
  c.panel = &c.body->add(scene::Frame::make().name("Panel"));
  c.panel->add(Look::Panel(
      sys_,
      {.w = 100, .h = 40, .color = Look::Colors.Cyan, .fill = 1, .hollow = true, .Name = "Glass"}));
  // The 10 and 7 are half of the 20 and 14 that place() adds to the measured text, which centres
  // it in the panel.
  c.text = &c.body->add(scene::Text::make("Common Normal")
                            .name("Text")
                            .halign(0)
                            .valign(0)
                            .xy(10, 7)
                            .diffuse(text_color));
  return c;
}

// The frame sits at the box's top left, while the panel is positioned by its centre.
void SyncCards::put(Card& card, const SyncCardBox& box) {
  card.frame->xy(box.left, box.top);
  card.panel->xy(box.w / 2, box.h / 2);
  Value size = Value::table(true);
  size.as_table().set("w", box.w);
  size.as_table().set("h", box.h);
  card.panel->playcommand("Resize", size);
}

void SyncCards::place(const std::string& notices) {
  const PlayerNumber master = sys_.svc.players.master_player();
  // Leaves both cards and has_notices_ as they were.
  if (!sys_.svc.style.current_style() || !sys_.svc.players.is_player_enabled(master)) return;
  const SyncRoom room = SyncRoomOf(sys_);
  const Hud::HudState& hud = Hud::State(sys_);
  const bool panes = std::any_of(hud.StepStats.begin(), hud.StepStats.end(),
                                 [](const auto& entry) { return entry.second; });
  const SyncCardsScale s = SyncCardsScaleOf(room, panes);
  has_notices_ = !notices.empty();
  // The wrap width applies before zoom, hence the division: 160 on screen at zoom 0.5 is 320. Zoom
  // and wrap must be set before the sizes below are measured.
  notices_.text->settext(notices).zoom(s.zoom).wrapwidthpixels(s.wrap / s.zoom);
  help_.text->zoom(s.help_zoom).wrapwidthpixels(s.wrap / s.help_zoom);
  const double nw = has_notices_ ? notices_.text->zoomed_width() + 20 : 0;
  // A height of 0 tells PlaceSyncCards that there is no Notices card.
  const double nh = has_notices_ ? notices_.text->zoomed_height() + 14 : 0;
  const double hw = help_.text->zoomed_width() + 20, hh = help_.text->zoomed_height() + 14;
  const SyncCardsPlacement p =
      PlaceSyncCards(room, s, panes, sys_.part<SyncColumnState>().column, nw, nh, hw, hh);
  put(notices_, p.notices);
  put(help_, p.help);
  notices_.frame->visible(has_notices_ && !paused_);
}

void SyncCards::show_help() {
  // Dropping the running tween first lets a repeated key press restart the full hold instead of
  // queueing another fade.
  help_.body->stoptweening().linear(0.3).diffusealpha(1).sleep(4).linear(0.3).diffusealpha(0);
}

void SyncCards::hide_help() {
  // Jumps to the end of the queued fade, which is alpha 0, so Help vanishes at once.
  help_.body->finishtweening();
}

void SyncCards::set_paused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  // Notices returns after a pause only if the last placement gave it text.
  notices_.frame->visible(has_notices_ && !paused);
  help_.frame->visible(!paused);
}

}  // namespace qlv
