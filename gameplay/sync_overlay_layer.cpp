/*
 * Picks a place for the sync column from plain measurements of the screen, then draws the engine's
 * reports there and sends finger holds back. SyncRoomOf() gathers the measurements, and
 * PlaceSyncColumn() tries columns and strips in a fixed order and hands back a SyncPlacement whose
 * parts are relative to its middle. In Layer, set_sync() stores the latest report, while tick()
 * alone decides on each frame whether the column is up. place() must run before refresh(), light()
 * or under() can rely on form and placement. The placement functions touch no actors, so they can
 * be reasoned about with numbers alone.
 */
#include "gameplay/sync_overlay_layer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "gameplay/sync_cards.hpp"
#include "look/glass.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "look/widget.hpp"
#include "platform/gameplay.hpp"
#include "scene/all.hpp"

namespace qlv {

// A touch-first device whose report lacks ByHand gets neither touch nor keys; the buttons then
// vanish and the number stands alone.
SyncForm SyncFormOf(bool touch_first, const SyncReport& r) {
  SyncForm f;
  f.fingers = touch_first;
  f.touch = touch_first && r.ByHand;
  f.keys = !touch_first;
  f.autosync = r.Autosync != "Off";
  return f;
}

// Moving the offset back to GlobalOffsetWasMs with AutoSync off makes this false again, and tick()
// then hides the column.
bool SyncWanted(const std::optional<SyncReport>& r) {
  return r && (r->Autosync != "Off" || r->GlobalOffsetMs != r->GlobalOffsetWasMs);
}

double SyncRoom::under_plates() const {
  return Hud::PlateHeight(view) + (battle ? (view.portrait ? 16 : 14) : 0);
}

std::optional<double> SyncRoom::pad_top(double left, double right) const {
  if (pad && pad->Right > left && pad->Left < right) return pad->Top;
  return std::nullopt;
}

// Collects the covered spans, sorts them and sweeps once from the left. On a screen 640 wide, a
// field at 160 that is 256 wide covers 18 to 302, leaving 0 to 18 and 302 to 640.
std::vector<Hud::Span> FreeStretches(const SyncRoom& room) {
  const Hud::HudView& v = room.view;
  std::vector<Hud::Span> taken;
  for (const Hud::FieldView& f : v.fields) {
    if (!f.enabled) continue;
    taken.push_back({f.x - f.width / 2 - 14, f.x + f.width / 2 + 14});
    // Step statistics count as filling the whole half opposite their field, whatever their real
    // width.
    if (f.step_stats)
      taken.push_back(f.x < v.W / 2 ? Hud::Span{v.W / 2, v.W} : Hud::Span{0, v.W / 2});
  }
  // Only the presence of room.versus matters here; the band is a fixed 75 on each side of the
  // middle.
  if (room.versus) taken.push_back({v.W / 2 - 75, v.W / 2 + 75});
  std::sort(taken.begin(), taken.end(),
            [](const Hud::Span& a, const Hud::Span& b) { return a.x0 < b.x0; });
  std::vector<Hud::Span> free;
  double at = 0;
  for (const Hud::Span& s : taken) {
    if (s.x0 > at) free.push_back({at, s.x0});
    // The max keeps a span nested inside an earlier one from pulling the edge back, which would
    // report covered room as free.
    at = std::max(at, s.x1);
  }
  if (v.W > at) free.push_back({at, v.W});
  return free;
}

namespace {

double ButtonHeight(const SyncForm& form, bool stacked, double fingertip) {
  if (form.fingers) return std::max(52.0, 1.4 * fingertip);
  return stacked ? 30 : 24;
}

// Must add up to the same steps ColumnIn() walks when it sets the parts. With keys, a 24 button, a
// 40 number and the count it gives 8 + 24 + 6 + 40 + 6 + 24 + 6 + 30 + 6 = 150.
double ColumnHeight(double button, double number, bool with_count) {
  return 8 + button + 6 + number + 6 + button + 6 + (with_count ? 30 : 0) + 6;
}

}  // namespace

// Fits a column into one free stretch, or returns nothing when it is too narrow or too low. The
// top and bottom limits start at the screen's own and are tightened by each obstacle before any
// height is tested.
std::optional<SyncPlacement> ColumnIn(const SyncRoom& room, const SyncForm& form, Hud::Span s) {
  const Hud::HudView& v = room.view;
  const double across = s.x1 - s.x0;
  // A wide stretch leaves 8 free on each side, a narrow one only 4, so the 60 that
  // PlaceSyncColumn() asks for at least just yields the minimum width of 52.
  const double w = across >= 126 ? std::min(150.0, across - 16) : std::min(150.0, across - 8);
  if (w < 52 || (form.fingers && w - 12 < v.fingertip)) return std::nullopt;
  const double mid = (s.x0 + s.x1) / 2;
  // Without a battle the plates' margin of 14 wins; a landscape battle gives 14 + 6 = 20 below the
  // plates, a portrait one 16 + 6 = 22.
  double top = std::max(Hud::PlateHeight(v) + 14, room.under_plates() + 6);
  double bottom = v.H - 10;
  // An obstacle counts only when its middle lies inside the stretch. One centred in the upper half
  // of the screen pushes the top down, any other lifts the bottom, each with a gap of 10.
  const auto keep_clear = [&](double x, double thing_top, double thing_h) {
    if (!(x > s.x0 && x < s.x1)) return;
    if (thing_top + thing_h / 2 < v.H / 2)
      top = std::max(top, thing_top + thing_h + 10);
    else
      bottom = std::min(bottom, thing_top - 10);
  };
  for (PlayerNumber pn : kPlayers)
    if (const auto& t = room.tallies[static_cast<std::size_t>(pn)]) keep_clear(t->x, t->top, t->h);
  if (room.card && room.card->layout != "bar")
    keep_clear(room.card->cx, room.card->top, room.card->h);
  // Tested against the column's own width, not the stretch's, so a pad that merely reaches into
  // the stretch beside the column takes no height.
  if (const std::optional<double> pad = room.pad_top(mid - w / 2, mid + w / 2))
    bottom = std::min(bottom, *pad - 10);
  SyncPlacement p;
  p.stacked = form.keys && w - 12 < 136;
  double button = ButtonHeight(form, p.stacked, v.fingertip);
  const double number = form.fingers ? 46 : 40;
  const double fits = bottom - top;
  // The two buttons share the overflow. With 52 buttons and a 46 number the column needs 212; if
  // 200 fits, each button loses 6 and becomes 46, provided the fingertip is no larger than that.
  // Neither 44 nor the fingertip is undercut.
  if (form.fingers && ColumnHeight(button, number, true) > fits) {
    const double overflow = ColumnHeight(button, number, true) - fits;
    button = std::max({44.0, v.fingertip, button - overflow / 2});
  }
  // The count's 30 is included even with AutoSync off, so switching AutoSync does not change which
  // stretch is chosen.
  if (ColumnHeight(button, number, true) > fits) return std::nullopt;
  // Dropped only after the fit test, so ByHand coming or going does not move the column to another
  // stretch. A height of 0 also tells place_button() to hide the button.
  if (form.fingers && !form.touch) button = 0;
  const double h = ColumnHeight(button, number, form.autosync);
  p.place = SyncPlace::Column;
  p.x = mid;
  p.w = w;
  p.h = h;
  // The column hangs from the top limit instead of being centred in the room, so spare height is
  // left below it.
  p.y = top + h / 2;
  double y = -h / 2 + 8;
  p.earlier = {0, y + button / 2, w - 12, button};
  y += button + 6;
  p.number = {0, y + number / 2, w - 16, number};
  y += number + 6;
  p.later = {0, y + button / 2, w - 12, button};
  p.count = {0, h / 2 - 13, w - 16, 5};
  return p;
}

// Lays the parts out side by side and leaves x, y and place to the caller. room_across only
// affects touch buttons: 240 gives (240 - 92 - 12) / 2 = 68, held between 58 and 72.
SyncPlacement StripOf(const SyncForm& form, double height, double room_across) {
  SyncPlacement p;
  p.strip = true;
  p.h = height;
  const double number = form.touch ? 92 : 84;
  const double button = form.touch ? std::max(58.0, std::min(72.0, (room_across - number - 12) / 2))
                        : form.keys ? 150
                                    : 0;
  p.w = (form.touch ? 2 * button + number + 12 : form.keys ? number + 6 + button : number) + 12;
  // The number moves up by 3 to make way for the count's bar beneath it.
  const double ny = form.autosync ? -3 : 0;
  if (form.touch) {
    // For a finger the lowering button is on the left and the raising one on the right. With keys
    // the two labels are stacked to the right of the number instead.
    p.later = {-p.w / 2 + 6 + button / 2, 0, button, height - 10};
    p.earlier = {p.w / 2 - 6 - button / 2, 0, button, height - 10};
    p.number = {0, ny, number, height - 10};
  } else if (form.keys) {
    p.number = {-p.w / 2 + 6 + number / 2, ny, number, height - 10};
    p.earlier = {p.w / 2 - 6 - button / 2, -9, button, 16};
    p.later = {p.w / 2 - 6 - button / 2, 9, button, 16};
  } else {
    p.number = {0, ny, number, height - 10};
  }
  p.count = {p.number.x, std::min(height / 2 - 7, 21.0), number - 12, 5};
  return p;
}

namespace {

// StripOf() makes touch buttons 10 lower than the strip, so adding 10 to the fingertip keeps them
// at least a fingertip high.
double StripHeight(const SyncRoom& room, const SyncForm& form) {
  const double h = Hud::PlateHeight(room.view) - 4;
  return form.touch ? std::max(h, room.view.fingertip + 10) : h;
}

int EnabledPlayers(const Hud::HudView& v) {
  return static_cast<int>(std::count_if(v.fields.begin(), v.fields.end(),
                                        [](const Hud::FieldView& f) { return f.enabled; }));
}

}  // namespace

// Needs a landscape screen with exactly one enabled field, since it uses the half of the top line
// on the other side: the right end when P1 plays, otherwise the left, after Hud::TopLineStart().
std::optional<SyncPlacement> CornerStrip(const SyncRoom& room, const SyncForm& form) {
  const Hud::HudView& v = room.view;
  if (v.portrait || EnabledPlayers(v) != 1) return std::nullopt;
  const double h = StripHeight(room, form);
  SyncPlacement p;
  if (v.field(PlayerNumber::P1).enabled) {
    p = StripOf(form, h, v.W / 2 - 106);
    p.x = v.W - 8 - p.w / 2;
  } else {
    const double left = Hud::TopLineStart(v);
    p = StripOf(form, h, v.W / 2 - 92 - left - 6);
    p.x = left + p.w / 2;
  }
  p.place = SyncPlace::Corner;
  p.y = 2 + h / 2;
  return p;
}

// The last resort, which always yields a place. It goes to the end of the lanes away from the
// master player's targets: under the plates in reverse, otherwise at the foot or just above the
// pad. It is solid because notes may run behind it.
SyncPlacement LanesEndStrip(const SyncRoom& room, const SyncForm& form) {
  const Hud::HudView& v = room.view;
  const double h = StripHeight(room, form);
  SyncPlacement p = StripOf(form, h, v.W - 24);
  p.place = SyncPlace::LanesEnd;
  p.solid = true;
  p.x = v.W / 2;
  if (v.field(room.master).reverse) {
    p.y = room.under_plates() + 6 + h / 2;
  } else {
    double foot = v.H - 6;
    if (const std::optional<double> pad = room.pad_top(p.x - p.w / 2, p.x + p.w / 2))
      foot = *pad - 6;
    p.y = foot - h / 2;
  }
  return p;
}

// Tries wide stretches, then the corner, then narrow stretches, then the lanes' end, and takes the
// first that fits.
SyncPlacement PlaceSyncColumn(const SyncRoom& room, const SyncForm& form) {
  struct Scored {
    Hud::Span span;
    int score = 0;
  };
  std::vector<Scored> wide, narrow;
  const std::vector<Hud::Span> free = FreeStretches(room);
  for (std::size_t i = 0; i < free.size(); ++i) {
    const Hud::Span& s = free[i];
    const bool has_card =
        room.card && room.card->layout != "bar" && room.card->cx > s.x0 && room.card->cx < s.x1;
    // A stretch without the card beats one with it, and among equals the one further right wins.
    // Three stretches with the card in the middle one score 101, 2 and 103, so the order is third,
    // first, middle.
    const Scored scored{s, (has_card ? 0 : 100) + static_cast<int>(i + 1)};
    const double across = s.x1 - s.x0;
    if (across >= 126)
      wide.push_back(scored);
    else if (across >= 60)
      narrow.push_back(scored);
  }
  const auto by_score = [](const Scored& a, const Scored& b) { return a.score > b.score; };
  std::stable_sort(wide.begin(), wide.end(), by_score);
  std::stable_sort(narrow.begin(), narrow.end(), by_score);
  for (const Scored& s : wide)
    if (std::optional<SyncPlacement> p = ColumnIn(room, form, s.span)) return *p;
  if (std::optional<SyncPlacement> p = CornerStrip(room, form)) return *p;
  for (const Scored& s : narrow)
    if (std::optional<SyncPlacement> p = ColumnIn(room, form, s.span)) return *p;
  return LanesEndStrip(room, form);
}

// Takes a fresh snapshot on each call and keeps nothing, so place() sees the present fields, card
// and pad. Tallies are filled for human players only; an empty entry is no obstacle to ColumnIn().
SyncRoom SyncRoomOf(const System& sys) {
  SyncRoom room;
  room.view = Hud::ViewOf(sys);
  for (PlayerNumber pn : kPlayers)
    if (room.view.field(pn).human)
      room.tallies[static_cast<std::size_t>(pn)] = Hud::Tally(room.view, pn);
  const Hud::HudState& hud = Hud::State(sys);
  const bool any_pane = std::any_of(hud.StepStats.begin(), hud.StepStats.end(),
                                    [](const auto& entry) { return entry.second; });
  // No card where a pane or the versus column carries the song's details.
  if (!any_pane && !hud.VersusStats) room.card = Hud::Card(room.view);
  room.versus = hud.VersusStats;
  room.battle = sys.svc.style.play_mode() == PlayMode::Battle;
  if (const TouchControls* touch = sys.svc.touch; touch && touch->offers("GetPadArea"))
    room.pad = touch->GetPadArea();
  room.master = sys.svc.players.master_player();
  return room;
}

std::string SyncNumberText(double ms) {
  std::array<char, 32> text{};
  const double whole = std::round(ms);
  // A small negative such as -0.4 rounds to minus zero, which would print as "-0"; passing a plain
  // 0.0 gives "0". 12.4 becomes "+12" and -7.5 becomes "-8".
  std::snprintf(text.data(), text.size(), whole > 0 ? "+%.0f" : "%.0f", whole == 0 ? 0.0 : whole);
  return text.data();
}

double SyncCountShare(const SyncReport& r) {
  return std::clamp(static_cast<double>(r.Samples) / std::max(1, r.SampleCount), 0.0, 1.0);
}

namespace {

std::string TouchWord(const System& sys, const char* key, const char* fallback) {
  const ThemeResources& theme = sys.svc.theme;
  return Look::AllCapitals(theme.has_string("QLVTouch", key) ? theme.get_string("QLVTouch", key)
                                                             : fallback);
}

// The actors of one button, with the direction it sends to the engine (1 raises the offset, -1
// lowers it) and its last placed part, which under() uses for hit testing.
struct ButtonParts {
  int direction = 1;
  SyncPart part;
  Look::Part<scene::Frame> root{};
  Look::Part<scene::Quad> glow{}, frame{}, fill{};
  Look::Part<scene::Frame> mark{};
  std::array<Look::Part<scene::Quad>, 2> bars{};
  Look::Part<scene::Text> word{}, keys{};
};

// The layer as it lives: a widget that keeps the column's parts, the report and the finger.
class Layer final : public Look::Widget {
 public:
  explicit Layer(System& sys)
      : Widget(sys),
        earlier_word(TouchWord(sys, "SyncEarlier", "Earlier")),
        later_word(TouchWord(sys, "SyncLater", "Later")),
        auto_word(TouchWord(sys, "SyncAuto", "AutoSync")) {
    const double pixels = sys.svc.display.pixel_height();
    // The border is 1.25 real pixels converted to screen units, but at least 1.5 units. A height
    // of 480 units on 240 pixels gives 2.5; on 1080 pixels the floor applies. An unknown pixel
    // height of 0 also gives 1.5.
    line = std::max(1.5, pixels > 0 ? 1.25 * sys.svc.display.height() / pixels : 1.5);
  }

 private:
  void Build() override;
  // The engine's stock status and adjustment texts, placed by the screen configuration.
  void AddStatusTexts();
  // The column: its solid, its glass, the two buttons, the number and the count.
  void AddColumn();
  void AddButton(ButtonParts& b, const char* name, int direction, const std::string& word);
  // The engine's words, the finger's and every frame's.
  void Listen();

  // Empty until the first SetSync and never emptied again; from then on the stock status and
  // adjustment messages show nothing new.
  std::optional<SyncReport> report;
  // shown is the state tick() last applied, so it can act on changes alone.
  bool shown = false, paused = false;
  // The direction a finger is holding, or 0 for none. Any change back to 0 must be paired with
  // hold(0), or the engine is never told that the finger let go.
  int finger = 0;
  SyncForm form;
  SyncPlacement placement;
  double line = 1.5;
  Part<scene::Frame> column;
  Part<scene::Quad> solid;
  Part<scene::Frame> panel;
  ButtonParts earlier, later;
  Part<scene::Frame> number;
  Part<scene::Text> digits;
  Part<scene::Text> unit;
  Part<scene::Frame> count;
  Part<scene::Text> caption;
  Part<scene::Quad> track;
  Part<scene::Quad> bar;
  Part<scene::Quad> flash;
  Part<scene::Text> status;
  Part<scene::Text> adjustments;
  std::unique_ptr<SyncCards> cards;
  std::string earlier_word, later_word, auto_word;

  SyncOverlay* engine() const { return sys().svc.sync; }
  bool by_hand() const { return report && report->ByHand; }

  // Does nothing when there is no engine overlay or it does not offer the call. A direction of 0
  // ends the hold.
  void hold(int direction) {
    if (SyncOverlay* e = engine(); e && e->offers("HoldGlobalOffset"))
      e->HoldGlobalOffset(direction);
  }

  // ---- Placing
  void place() {
    form = SyncFormOf(Look::TouchFirst(sys()), report ? *report : SyncReport{});
    const SyncRoom room = SyncRoomOf(sys());
    placement = PlaceSyncColumn(room, form);
    const SyncPlacement& p = placement;
    column->xy(p.x, p.y);
    sys().part<SyncColumnState>().column = Hud::Square{p.x, p.y, p.w, p.h};
    solid->visible(p.solid).size(p.w - 8, p.h - 8);
    Value size = Value::table(true);
    size.as_table().set("w", p.w);
    size.as_table().set("h", p.h);
    panel->playcommand("Resize", size);
    place_button(earlier, p.earlier);
    place_button(later, p.later);
    number->xy(p.number.x, p.number.y);
    count->xy(p.count.x, p.count.y).visible(form.autosync);
    track->size(p.count.w, 5).x(-p.count.w / 2);
    flash->size(p.count.w, 5);
    caption->y(-14).visible(!p.strip).maxwidth(p.count.w / 0.6);
    refresh();
    place_cards();
  }
  // Also writes the key names, which is why set_sync() needs a full place() when Controller
  // changes.
  void place_button(ButtonParts& b, const SyncPart& part) {
    b.part = part;
    const bool drawn = part.h > 0 && (form.touch || form.keys);
    b.root->xy(part.x, part.y).visible(drawn);
    if (!drawn) return;
    b.glow->size(part.w + 8, part.h + 8);
    b.frame->size(part.w, part.h).visible(form.touch);
    // The fill is smaller than the frame by one line on each side, so the frame behind it shows as
    // a border.
    b.fill->size(part.w - 2 * line, part.h - 2 * line).visible(form.touch);
    b.mark->y(-0.15 * part.h).zoom(placement.strip ? 0.82 : 1).visible(form.touch);
    b.keys->visible(form.keys);
    if (form.touch) {
      const double z = placement.strip ? 0.62 : 0.8;
      // The allowed width is divided by the zoom here and below: a 108 wide button at zoom 0.8
      // gives 100 / 0.8 = 125.
      b.word->halign(0.5).xy(0, 0.25 * part.h).zoom(z).maxwidth((part.w - 8) / z);
    } else if (placement.stacked) {
      b.keys->halign(0.5).xy(0, -part.h / 4).zoom(0.56).maxwidth((part.w - 2) / 0.56);
      b.word->halign(0.5).xy(0, part.h / 4).zoom(0.56).maxwidth((part.w - 2) / 0.56);
    } else {
      b.keys->halign(0).xy(-part.w / 2 + 2, 0).zoom(0.62).maxwidth((0.55 * part.w - 4) / 0.62);
      b.word->halign(1).xy(part.w / 2 - 2, 0).zoom(0.62).maxwidth((0.45 * part.w - 4) / 0.62);
    }
    const bool controller = report && report->Controller;
    b.keys->settext(b.direction > 0 ? (controller ? "SELECT+\xE2\x86\x91" : "SHIFT+F12")
                                    : (controller ? "SELECT+\xE2\x86\x93" : "SHIFT+F11"));
  }
  void place_cards() {
    if (cards) cards->place(report ? report->Notices : std::string());
  }

  // ---- Drawing from the report
  void refresh() {
    if (!report) return;
    const SyncReport& r = *report;
    digits->settext(SyncNumberText(r.GlobalOffsetMs))
        .diffuse(r.GlobalOffsetMs != r.GlobalOffsetWasMs ? Look::Colors.Cyan : Look::Colors.Text);
    // Undoes the last squeeze before measuring; otherwise each refresh would measure digits that
    // are already narrowed.
    digits->basezoomx(1);
    const double slot = placement.number.w;
    const double whole = digits->zoomed_width() + 5 + unit->zoomed_width();
    const double squeeze = whole > slot && whole > 0 ? slot / whole : 1;
    digits->basezoomx(squeeze);
    const double dw = digits->zoomed_width(), uw = unit->zoomed_width();
    // Centres digits, a gap of 5 and the unit as one group. Widths of 60 and 20 make 85 in all, so
    // the digits' middle goes to -12.5 and the unit's to 32.5.
    const double left = -(dw + 5 + uw) / 2;
    digits->x(left + dw / 2);
    unit->x(left + dw + 5 + uw / 2);
    const bool tempo = r.Autosync == "Tempo";
    // In the Tempo mode the caption stays but the track and bar are hidden.
    track->visible(!tempo);
    bar->visible(!tempo).x(-placement.count.w / 2).size(placement.count.w * SyncCountShare(r), 5);
    light();
  }
  // A button looks held when either the local finger or the report says so; the finger lights it
  // at once, without waiting for the engine's next report. Buttons that cannot be used by hand are
  // dimmed.
  void light() {
    for (ButtonParts* b : {&earlier, &later}) {
      const bool held = finger == b->direction || (report && report->Held == b->direction);
      const bool live = by_hand();
      b->frame->diffuse(Look::Colors.Cyan).diffusealpha(live ? (held ? 1 : 0.75) : 0.3);
      b->fill->diffuse(held ? Look::Colors.Cyan : Look::Colors.Panel).diffusealpha(held ? 1 : 0.9);
      for (const Part<scene::Quad>& q : b->bars)
        q->diffuse(held ? Look::Colors.Night : Look::Colors.Text).diffusealpha(live ? 1 : 0.4);
      if (form.touch)
        b->word->diffuse(held ? Look::Colors.Night : Look::Colors.Cyan);
      else
        b->word->diffuse(held ? Look::Colors.Cyan : Look::Colors.Dim);
      b->keys->diffuse(held ? Look::Colors.Cyan : Look::Colors.Text);
    }
  }
  void nudge() {
    if (!by_hand()) return;
    for (ButtonParts* b : {&earlier, &later})
      b->glow->stoptweening().diffusealpha(0.55).decelerate(0.9).diffusealpha(0);
  }

  // ---- The engine's words
  void set_sync(const Value& params) {
    const std::optional<SyncReport> before = report;
    report = ReadSyncReport(params);
    status->settext("");
    if (!before || before->Notices != report->Notices) place_cards();
    if (!shown) return;
    // These three change the form or the key names, which refresh() does not touch. A switch
    // between two modes that are both on needs only refresh().
    const bool reform = !before || before->ByHand != report->ByHand ||
                        before->Controller != report->Controller ||
                        (before->Autosync == "Off") != (report->Autosync == "Off");
    if (reform)
      place();
    else
      refresh();
    if (before && before->GlobalOffsetMs != report->GlobalOffsetMs)
      number->stoptweening().zoom(1.12).decelerate(0.18).zoom(1);
  }
  void correction(bool applied) {
    if (!shown) return;
    const Color tint = applied ? Look::Colors.Green : Look::Colors.Pink;
    // stoptweening() lets a second correction restart the flash instead of queueing behind the
    // first.
    flash->stoptweening().diffuse(tint).diffusealpha(1).sleep(0.35).linear(0.6).diffusealpha(0);
    caption->stoptweening().diffuse(tint).sleep(0.5).linear(0.6).diffuse(Look::Colors.Dim);
    if (!applied) nudge();
  }

  // ---- Every frame
  void tick() {
    const PlayingScreen* screen = sys().svc.screens.top<PlayingScreen>();
    paused = screen && screen->IsPaused();
    const bool wanted = SyncWanted(report) && !paused;
    if (wanted && !shown) {
      shown = true;
      column->visible(true).diffusealpha(0).linear(0.15).diffusealpha(1);
      place();
    } else if (!wanted && shown) {
      shown = false;
      // The finger may still be down when the column goes; the hold is ended here, and the later
      // finger_up() finds 0 and returns.
      if (finger != 0) {
        finger = 0;
        hold(0);
      }
      column->stoptweening().visible(false);
      // Cleared before the cards are placed, so they can use the room the column gave up.
      sys().part<SyncColumnState>().column.reset();
      place_cards();
    }
    if (cards) cards->set_paused(paused);
  }

  // ---- A finger
  const ButtonParts* under(double x, double y) const {
    if (!form.touch) return nullptr;
    const double padx = placement.strip ? 4 : 2, pady = placement.strip ? 9 : 3;
    for (const ButtonParts* b : {&earlier, &later}) {
      const double cx = placement.x + b->part.x, cy = placement.y + b->part.y;
      if (std::abs(x - cx) <= b->part.w / 2 + padx && std::abs(y - cy) <= b->part.h / 2 + pady)
        return b;
    }
    return nullptr;
  }
  // Marks the gesture as handled only when it starts on a button, so a touch elsewhere is left for
  // others.
  void finger_down(double x, double y) {
    if (!shown || !by_hand()) return;
    const ButtonParts* b = under(x, y);
    if (!b) return;
    used();
    finger = b->direction;
    hold(finger);
    light();
  }
  // Checks neither shown nor ByHand, so a hold that has begun is ended even if a report withdrew
  // ByHand meanwhile.
  void finger_up() {
    if (finger == 0) return;
    finger = 0;
    hold(0);
    light();
  }
  // Moves nothing: the drag messages do the holding, and a tap on a button is only claimed here.
  void tap(double x, double y) {
    if (shown && under(x, y)) used();
  }
  void used() {
    if (TouchControls* touch = sys().svc.touch; touch && touch->offers("SetGestureHandled"))
      touch->SetGestureHandled();
  }
};

// The order of adding is the order of drawing, with the glow at the back and the words in front.
void Layer::AddButton(ButtonParts& b, const char* name, int direction, const std::string& word) {
  b.direction = direction;
  b.root = add(column, scene::Frame::make().name(name));
  b.glow = add(b.root, scene::Quad::make().name("Glow").diffuse(Look::Colors.Cyan).diffusealpha(0));
  b.frame = add(b.root, scene::Quad::make().name("Frame"));
  b.fill = add(b.root, scene::Quad::make().name("Fill"));
  b.mark = add(b.root, scene::Frame::make().name("Mark"));
  b.bars[0] = add(b.mark, scene::Quad::make().size(18, 3.5));
  // The upright bar shows only on the raising button, turning its minus into a plus.
  b.bars[1] = add(b.mark, scene::Quad::make().size(3.5, 18).visible(direction > 0));
  b.word = add(b.root, scene::Text::make(Look::Fonts.Wide16).name("Word").settext(word));
  b.keys = add(b.root, scene::Text::make(Look::Fonts.Body16).name("Keys"));
}

void Layer::Build() {
  AddStatusTexts();
  AddColumn();
  // Must exist before Listen(), whose help handlers use cards without checking for null.
  cards = std::make_unique<SyncCards>(sys(), root());
  Listen();
}

// Each place and zoom comes from the screen configuration under keys such as "StatusX", with the
// numbers here as fallbacks.
void Layer::AddStatusTexts() {
  const System& sys = this->sys();
  const ScreenConfig config = ScreenConfigOf(sys);
  status = add(scene::Text::make("ScreenSyncOverlay status").name("Status"));
  adjustments =
      add(scene::Text::make("ScreenSyncOverlay adjustments").name("Adjustments").visible(false));
  for (const Part<scene::Text>& t : {status, adjustments}) {
    const bool is_status = t.get() == status.get();
    const std::string key = is_status ? "Status" : "Adjustments";
    t->xy(config.number("ScreenSyncOverlay", key + "X", sys.svc.display.width() / 2),
          config.number("ScreenSyncOverlay", key + "Y", is_status ? 150 : 320));
    t->zoom(config.number("ScreenSyncOverlay", key + "Zoom", 0.6));
  }
}

// Builds the actors with provisional sizes, such as the 100 by 100 panel; place() gives the real
// ones before the column is seen at length.
void Layer::AddColumn() {
  System& sys = this->sys();
  column = add(scene::Frame::make().name("SyncColumn").visible(false));
  solid = add(column, scene::Quad::make().name("Solid").diffuse(Look::Colors.Night));
  panel =
      add(column,
          Look::Panel(
              sys, {.w = 100, .h = 100, .color = Look::Colors.Cyan, .fill = 0.8, .Name = "Glass"}));
  AddButton(earlier, "Earlier", 1, earlier_word);
  number = add(column, scene::Frame::make().name("Number"));
  digits = add(number, scene::Text::make(Look::Fonts.Numbers).name("Digits").zoom(0.42));
  unit = add(number, scene::Text::make(Look::Fonts.Wide16)
                         .name("Unit")
                         .settext("MS")
                         .zoom(0.7)
                         .y(5)
                         .diffuse(Look::Colors.Dim));
  AddButton(later, "Later", -1, later_word);
  count = add(column, scene::Frame::make().name("Count"));
  caption = add(count, scene::Text::make(Look::Fonts.Wide16)
                           .name("Caption")
                           .settext(auto_word)
                           .zoom(0.6)
                           .diffuse(Look::Colors.Dim));
  // Track and bar are anchored at their left ends, so place() and refresh() start them at minus
  // half the width and the bar grows to the right.
  track =
      add(count,
          scene::Quad::make().name("Track").halign(0).diffuse(Look::Colors.Dim).diffusealpha(0.3));
  bar = add(count, scene::Quad::make().name("Bar").halign(0).diffuse(Look::Colors.Cyan));
  flash = add(count, scene::Quad::make().name("Flash").diffusealpha(0));
}

void Layer::Listen() {
  scene::Frame& root = this->root();
  on(root, SyncCommands::SetSync, [this](scene::Actor&, const Value& p) { set_sync(p); });
  on(root, kAutosyncCorrection,
     [this](scene::Actor&, const Value& p) { correction(p.get("Applied").truthy()); });
  on(root, GameplayMessages::CurrentSongChanged, [this] {
    if (shown) place();
  });
  on(root, SyncCommands::SetStatus, [this](scene::Actor&, const Value& p) {
    if (!report) status->settext(std::string(TextField(p, "text")));
  });
  on(root, SyncCommands::SetAdjustments, [this](scene::Actor&, const Value& p) {
    const bool show = !report && p.get("Show").truthy();
    adjustments->settext(show ? std::string(TextField(p, "text")) : std::string()).visible(show);
  });
  on(root, SyncCommands::ShowHelp, [this] {
    place_cards();
    cards->show_help();
  });
  on(root, SyncCommands::HideHelp, [this] { cards->hide_help(); });
  on(root, "TouchDragBegin", [this](scene::Actor&, const Value& p) {
    const Value x = p.get("StartX"), y = p.get("StartY");
    // A message without numeric coordinates is ignored instead of being read as a touch at 0.
    if (x.is_number() && y.is_number()) finger_down(x.as_number(), y.as_number());
  });
  on(root, "TouchDragEnd", [this] { finger_up(); });
  on(root, "TouchTap", [this](scene::Actor&, const Value& p) {
    const Value x = p.get("X"), y = p.get("Y");
    if (x.is_number() && y.is_number()) tap(x.as_number(), y.as_number());
  });
  every_frame(root, [this](scene::Actor&, double) { tick(); });
}

}  // namespace

std::unique_ptr<scene::Frame> SyncOverlayLayer::Make(System& sys) {
  return Look::Widget::Mount<Layer>(sys, "SyncOverlay").first;
}

// The builder holds sys by reference, so sys must outlive the registered layer.
void SyncOverlayLayer::Install(System& sys) {
  sys.keep(sys.svc.screens.add_layer(std::string(kSyncOverlayScreen), ScreenLayer::Overlay,
                                     [&sys] { return Make(sys); }));
}

}  // namespace qlv
