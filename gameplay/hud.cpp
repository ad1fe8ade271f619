/*
 * Works out where the gameplay HUD's pieces go as plain arithmetic over a HudView snapshot, so
 * pieces that ask with equal views get equal places. ViewOf gathers the snapshot from the engine,
 * and the rules then build on one another: the free stretch decides the card, the card can push a
 * tally, and both trim the standings' room. That dependency runs one way, so Card must not come to
 * ask Tally or Standings. What has to last between calls sits in HudState on the System.
 */
#include "gameplay/hud.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/notefield.hpp"
#include "core/player_options.hpp"
#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "look/look.hpp"
#include "platform/touch_controls.hpp"

namespace qlv::Hud {
namespace {

constexpr double kCardGap = 8;
// Sets the tally's height here, while the tally draws one row per entry of its own counts, so the
// two must agree.
constexpr int kTallyRows = 6;

}  // namespace

double PlateHeight(const HudView& v) {
  return v.portrait ? 64 : 52;
}

std::optional<Square> BackButton(const HudView& v) {
  if (v.embed_playing || !v.touch_first || !v.touch_back_button) return std::nullopt;
  const double h = PlateHeight(v);
  return Square{8, 0, h, h};
}

double TopLineStart(const HudView& v) {
  if (const std::optional<Square> back = BackButton(v)) return back->x + back->w + 6;
  return v.portrait ? 8 : std::max(8.0, v.back_button_right + 6);
}

bool Pauses(const HudView& v) {
  return BackButton(v).has_value() && v.human_players == 1;
}

bool PhonePortrait(const HudView& v) {
  return v.portrait && v.fingertip > 40;
}

double ReceptorReach(const HudView& v, PlayerNumber pn) {
  const FieldView& f = v.field(pn);
  // A column count below 1 is read as 1 to keep the division valid; 256 over 4 columns gives 32.
  return f.width / std::max(1, f.columns) / 2;
}

// Measures the room on each side of the notes, then takes the first side where a judgment fits at
// half size or more. On an 854 screen, notes 256 wide at x 640 leave 504 on the left and 78 on the
// right; the left wins at zoom 1. With step statistics the left shrinks to 77, both sides fall
// below 0.5 and there is no place.
std::optional<BesidePlace> Beside(const HudView& v, PlayerNumber pn) {
  const FieldView& f = v.field(pn);
  const double cx = v.W / 2, half = f.width / 2;
  double left = f.x - half - 8;
  double right = v.W - (f.x + half) - 8;
  const FieldView& other = v.field(OtherPlayer(pn));
  // Each player gets half of the gap between the two fields, less 4, so pieces from both sides
  // cannot meet.
  if (other.enabled && v.shared_between) {
    const double ohalf = other.width / 2;
    if (other.x > f.x)
      right = ((other.x - ohalf) - (f.x + half)) / 2 - 4;
    else
      left = ((f.x - half) - (other.x + ohalf)) / 2 - 4;
  }
  const int middle = f.x <= cx ? 1 : -1;
  // The side towards the middle then ends 8 short of the screen's centre line.
  if (f.step_stats) {
    if (middle == 1)
      right = std::min(right, cx - (f.x + half) - 8);
    else
      left = std::min(left, (f.x - half) - cx - 8);
  }
  // The inner side goes first, so the outer one is used only when the inner is too narrow.
  for (int side : {middle, -middle}) {
    const double room = side == 1 ? right : left;
    const double zoom = std::min(1.0, room / kJudgmentWidth);
    if (zoom >= kLeastJudgmentZoom) return BesidePlace{side, room, zoom};
  }
  return std::nullopt;
}

// Sweeps the padded fields from left to right and keeps the widest gap; equal gaps keep the
// leftmost. Notes 256 wide at x 640 cover 498 to 782, which leaves 8 to 490 after the inset. With
// no gap at all the result is 8 to -8, a negative width that Card turns into a bar.
Span FreeArea(const HudView& v) {
  std::vector<Span> covered;
  for (const FieldView& f : v.fields)
    if (f.enabled) covered.push_back({f.x - (f.width / 2 + 14), f.x + (f.width / 2 + 14)});
  std::sort(covered.begin(), covered.end(),
            [](const Span& a, const Span& b) { return a.x0 < b.x0; });
  Span best{0, 0};
  double from = 0;
  for (const Span& s : covered) {
    if (s.x0 - from > best.x1 - best.x0) best = {from, s.x0};
    // Taking the maximum stops a field that lies inside an earlier one from moving the sweep back.
    from = std::max(from, s.x1);
  }
  if (v.W - from > best.x1 - best.x0) best = {from, v.W};
  return {best.x0 + 8, best.x1 - 8};
}

constexpr double kCardFoot = 24;

// The layout follows from the free width alone, then sizes and height follow from the layout. A
// room of 482 gives a wide card 440 by 100, and with standard scroll in landscape its top is 480 -
// 24 - 100 = 356.
CardPlace Card(const HudView& v) {
  const Span free = FreeArea(v);
  const double room = free.x1 - free.x0;
  CardPlace c;
  c.layout = room >= 300 ? "wide" : room >= 110 ? "tall" : room >= 70 ? "slim" : "bar";
  if (PhonePortrait(v) && c.layout == "tall") c.layout = "slim";
  if (c.layout == "wide") {
    c.w = std::min(440.0, room);
    c.jacket = 76;
    c.h = 100;
  } else if (c.layout == "tall") {
    c.w = std::min(210.0, room);
    c.jacket = std::min(96.0, c.w - 24);
    c.h = c.jacket + 138;
  } else if (c.layout == "slim") {
    c.w = std::min(170.0, room);
    c.jacket = std::min(84.0, c.w - 14);
    c.h = c.jacket + 72;
  } else {
    c.w = v.portrait ? v.W - 16 : 172;
    c.jacket = std::min(96.0, c.w - 24);
    c.h = 3;
  }
  c.cx = (free.x0 + free.x1) / 2;
  const double plate = PlateHeight(v);
  const bool any_reverse = std::any_of(v.fields.begin(), v.fields.end(),
                                       [](const FieldView& f) { return f.human && f.reverse; });
  if (c.layout == "bar") {
    // A bar is centred on the screen, not on the free stretch, which may be too small to hold it.
    c.cx = v.W / 2;
    c.top = v.portrait ? plate + 1 : plate;
  } else if (v.portrait) {
    c.top = plate + 12;
    if (!BackButton(v)) c.top = std::max(c.top, v.back_button_bottom + 10);
  } else if (any_reverse) {
    c.top = plate + 8;
  } else {
    // Over the players' corner credits, which stand 16 above the foot and reach 5 above that.
    c.top = v.H - kCardFoot - c.h;
  }
  return c;
}

// Takes the side Beside chose, lines up with the receptors, then gives way to the card. The wide
// form is 26 + 75 + 6 = 107 high and the narrow one 40 + 84 + 8 = 132.
std::optional<TallyPlace> Tally(const HudView& v, PlayerNumber pn) {
  const std::optional<BesidePlace> beside = Beside(v, pn);
  const FieldView& f = v.field(pn);
  if (!beside || beside->room < 120 || f.step_stats || PhonePortrait(v)) return std::nullopt;
  TallyPlace t;
  t.wide = beside->room >= 214;
  t.row_h = t.wide ? 12.5 : 14;
  t.w = t.wide ? 214 : std::min(170.0, beside->room);
  t.h = t.wide ? 26 + kTallyRows * 12.5 + 6 : 40 + kTallyRows * 14 + 8;
  t.x = f.x + beside->side * (f.width / 2 + 10 + t.w / 2);
  const double reach = ReceptorReach(v, pn);
  t.top = f.reverse ? f.receptor_line + reach - t.h : f.receptor_line - reach;
  const CardPlace card = Card(v);
  // On overlap the tally moves, not the card: below it when the card's middle is higher, otherwise
  // above it.
  if (card.layout != "bar" && std::fabs(card.cx - t.x) < (card.w + t.w) / 2 + 4 &&
      card.top < t.top + t.h + kCardGap && card.top + card.h + kCardGap > t.top) {
    if (card.top + card.h / 2 < t.top + t.h / 2)
      t.top = card.top + card.h + kCardGap;
    else
      t.top = card.top - kCardGap - t.h;
  }
  // Checked after the move, since dodging the card can push the box into the plate row or off the
  // foot.
  if (t.top < PlateHeight(v) + 4 || t.top + t.h > v.H - 4) return std::nullopt;
  return t;
}

// Starts from the free stretch and cuts away what the tallies and the card take. With a tally from
// 288 to 502 and a card at 356, a stretch of 8 to 490 becomes 8 to 278, ending at 346.
StandingsRoom Standings(const HudView& v) {
  const Span free = FreeArea(v);
  StandingsRoom r{free.x0, free.x1, PlateHeight(v) + 10, v.H - 10};
  for (PlayerNumber pn : kPlayers) {
    if (!v.field(pn).human) continue;
    const std::optional<TallyPlace> t = Tally(v, pn);
    if (!t) continue;
    const double left = t->x - t->w / 2, right = t->x + t->w / 2;
    if (!(right > r.x0 && left < r.x1)) continue;
    if ((left + right) / 2 < (r.x0 + r.x1) / 2)
      r.x0 = std::max(r.x0, right + 10);
    else
      r.x1 = std::min(r.x1, left - 10);
  }
  const CardPlace card = Card(v);
  // Tested against the room the tallies have already narrowed, so a card now beside it costs no
  // height.
  if (card.layout != "bar" && card.cx + card.w / 2 > r.x0 && card.cx - card.w / 2 < r.x1) {
    if (card.top + card.h / 2 > v.H / 2)
      r.bottom = card.top - 10;
    else
      r.top = card.top + card.h + 10;
  }
  return r;
}

// With the default receptor positions the judgment lies on the receptors' side of the centre line
// and the combo on the other.
Spot JudgmentSpot(bool reverse) {
  return {0, reverse ? 30.0 : -30.0, 1};
}

Spot ComboSpot(bool reverse) {
  return {0, reverse ? -30.0 : 30.0, 1};
}

double MiniFactor(const std::string& mini) {
  return 1 - OptionNumber(mini, "%") / 200;
}

// ---- On the system -------------------------------------------------------------------------

HudState& State(System& sys) {
  return sys.part<HudState>();
}

const HudState& State(const System& sys) {
  return sys.part<HudState>();
}

double FieldWidth(const System& sys, PlayerNumber pn) {
  const Value width = GetNotefieldWidth(sys);
  const double base = width.is_number() ? width.as_number() : 256;
  return base * MiniFactor(sys.player(pn).ActiveModifiers.Mini) *
         GetNotefieldPlacement(sys, pn).zoom;
}

double FieldX(const System& sys, PlayerNumber pn) {
  return GetNotefieldX(sys, pn).value_or(sys.svc.display.width() / 2);
}

HudView ViewOf(const System& sys) {
  HudView v;
  v.W = sys.svc.display.width();
  v.H = sys.svc.display.height();
  v.portrait = IsPortraitScreen(sys);
  v.touch_first = Look::TouchFirst(sys);
  v.touch_back_button = sys.svc.touch && sys.svc.touch->offers("SetBackButton");
  v.fingertip = Look::Fingertip(sys);
  v.back_button_bottom = Look::BackButtonBottom(sys);
  v.back_button_right = Look::BackButtonRight(sys, true);
  const Style* style = sys.svc.style.current_style();
  const PlayMode mode = sys.svc.style.play_mode();
  v.shared_between = (style && style->type == StyleType::TwoPlayersTwoSides) ||
                     mode == PlayMode::Battle || mode == PlayMode::Rave;
  const HudState& state = State(sys);
  for (PlayerNumber pn : kPlayers) {
    FieldView& f = v.fields[static_cast<std::size_t>(pn)];
    f.enabled = sys.svc.players.is_player_enabled(pn);
    f.human = sys.svc.players.is_human_player(pn);
    if (f.human) ++v.human_players;
    f.x = FieldX(sys, pn);
    f.width = FieldWidth(sys, pn);
    f.columns = style ? std::max(1, style->columns_per_player) : 4;
    f.reverse = sys.svc.options.player_options(pn, ModsLevel::Current).amount("Reverse") != 0;
    f.field_y = (v.portrait ? 230 : v.H / 2) + sys.player(pn).ActiveModifiers.NoteFieldOffsetY;
    f.receptor_line =
        f.field_y + MetricNumber(sys, "Player",
                                 f.reverse ? "ReceptorArrowsYReverse" : "ReceptorArrowsYStandard",
                                 f.reverse ? 145 : -125);
    // A player without an entry counts as having no pane; find leaves the const map untouched.
    auto it = state.StepStats.find(pn);
    f.step_stats = it != state.StepStats.end() && it->second;
  }
  return v;
}

void StandingsPlaced(System& sys, double bottom) {
  HudState& state = State(sys);
  // An unset bottom differs from every number, so the first call broadcasts too. The value is
  // stored before the broadcast so that listeners read the new one.
  if (state.standings_bottom == bottom) return;
  state.standings_bottom = bottom;
  sys.svc.messages.broadcast("QLVStandingsPlaced");
}

std::optional<double> StandingsBottom(const System& sys) {
  return State(sys).standings_bottom;
}

}  // namespace qlv::Hud
