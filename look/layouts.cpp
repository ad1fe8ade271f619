/*
 * Computes where things stand on the song selection, option list and results screens, for wide and
 * upright displays. Most functions derive their value afresh from the display size, the joined
 * players and the touch controls, and build on one another, so a change to one moves those that
 * depend on it. What cannot be derived is kept in three small state structs held by the system.
 * SettleStrip, SettlePlayerRows and MatchLines refresh that state, and the const functions read
 * whatever was settled last, so settling has to come before measuring.
 */
#include "look/layouts.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/notefield.hpp"
#include "core/system.hpp"
#include "look/later_subsystems.hpp"
#include "look/look.hpp"
#include "look/touch_settings.hpp"
#include "scene/actor.hpp"

namespace qlv {
namespace {

double W(const System& sys) {
  return sys.svc.display.width();
}
double H(const System& sys) {
  return sys.svc.display.height();
}
double CX(const System& sys) {
  return W(sys) / 2;
}
double CY(const System& sys) {
  return H(sys) / 2;
}
bool Portrait(const System& sys) {
  return IsPortraitScreen(sys);
}

// a at 640 units wide, b at 854, on the same line beyond.
double ByWidth(const System& sys, double a, double b) {
  // The line is not clamped: with 28 and 33, a width of 1068 gives 38, and widths under 640 give
  // less than 28.
  return a + (b - a) * (W(sys) - 640) / (854 - 640);
}

bool TwoPlayers(const System& sys) {
  return sys.svc.players.is_human_player(PlayerNumber::P1) &&
         sys.svc.players.is_human_player(PlayerNumber::P2);
}

int HumanPlayers(const System& sys) {
  return static_cast<int>(sys.svc.players.is_human_player(PlayerNumber::P1)) +
         static_cast<int>(sys.svc.players.is_human_player(PlayerNumber::P2));
}

// An optional service of a later subsystem: false while nothing defines it.
bool Ask(const System& sys, Overridable<bool()> f) {
  const std::function<bool()>* fn = sys.functions.find(f);
  return fn && (*fn)();
}

double Clamp01(double v) {
  return std::clamp(v, 0.0, 1.0);
}

// The covered value counts wheel rows from the top and stays 0 unless under_strip is set; Cover
// and SettleStrip both keep to that.
struct StripState {
  bool under_strip = false;
  double covered = 0;
};

// At most one of the three is above 0: match_room upright, match_band or match_line on a wide
// screen.
struct OptionsState {
  double match_band = 0, match_line = 0, match_room = 0;
};

// The placed list holds references, not ownership; entries whose frame is gone are dropped when
// Place adds another.
struct EvalState {
  double match_lines = 0;
  std::vector<scene::ActorRef> placed;
};

}  // namespace

// ---- Song selection

namespace SSMLayout {
namespace {

double ColumnMargin(const System& sys) {
  return !Portrait(sys) && RightReserve(sys) > 0 ? 10 : 0;
}
double ColumnExtent(const System& sys) {
  return CX(sys) + ItemLeft(sys);
}

double ColumnTop(const System& sys) {
  const double corner = Look::TouchCornerBottom(sys);
  // The corner's width of 98 grows with the shorter side of the screen. At 480 x 854 its left edge
  // is 382, and a column at zoom 1 reaches 240 + 160 = 400, so the column has to start below the
  // corner.
  const double switches_left = W(sys) - 98 * std::min(W(sys), H(sys)) / 480;
  if (corner > 0 && CX(sys) + 160 * ColumnZoom(sys) > switches_left)
    return std::max(32.0, corner + 8);
  return 32;
}

// The middle of the chosen row: with two rows of 38 above it, 95 below the wheel's top.
double ChosenY(const System& sys) {
  return WheelTop(sys) + (RowsAbove(sys) + 0.5) * ItemHeight(sys);
}

constexpr double kRoomTop = 36;  // header + 4

// The pane sits inside the scaled column frame, so its width on screen is PaneWidth times the
// column's scale. It shrinks to the wheel's width but is never enlarged.
double WheelPaneZoom(const System& sys) {
  return std::min(1.0, ItemWidth(sys) / (PaneWidth(sys) * ColumnScale(sys)));
}

double RoomBottom(const System& sys) {
  if (!PaneUnderWheel(sys)) return H(sys);
  const double scale = ColumnScale(sys);
  // Repeats on screen what PlaceColumn and PlaceWheelPane do to the pane's top edge, less a gap of
  // 4. A change to either placement has to be made here too, or the wheel's rows run into the
  // pane.
  return (1 - scale) * CY(sys) + (PaneTop(sys) + PaneHeight * (1 - WheelPaneZoom(sys))) * scale - 4;
}

}  // namespace

double ColumnHeight(const System& sys) {
  return Portrait(sys) ? 480 : H(sys);
}

double ColumnZoom(const System& sys) {
  if (!Portrait(sys)) return 1;
  // The height term keeps the 416 units of column, started at 32, within 52% of the screen. At 720
  // x 1280 the width would allow 2.2, but the height allows (665.6 - 32) / 416, about 1.52. The
  // floor of 1 wins on small screens, even past that share.
  return std::max(1.0, std::min({1.6, (W(sys) - 16) / 320, (0.52 * H(sys) - 32) / 416}));
}

double ColumnScale(const System& sys) {
  if (Portrait(sys) || RightReserve(sys) <= 0) return 1;
  const double room = W(sys) - LeftReserve(sys) - RightReserve(sys) - ColumnMargin(sys);
  // Beside a preview the column gets at most 53% of the free width. At 854 with one player and a
  // preview, the room is 854 - 166 - 10 = 678 and the column's extent 460, so the scale is about
  // 0.78.
  return std::min(1.0, 0.53 * room / ColumnExtent(sys));
}

double ColumnEnd(const System& sys) {
  const double top = Portrait(sys) ? ColumnTop(sys) : 32;
  return top + (448 + (PaneStacked(sys) ? PaneHeight + 4 : 0) - 32) * ColumnZoom(sys);
}

void PlaceColumn(const System& sys, scene::Actor& frame) {
  if (Portrait(sys)) {
    const double zoom = ColumnZoom(sys);
    // The column's own y of 32 lands exactly on ColumnTop, whatever the zoom, and its 320 units of
    // width are centred.
    frame.xy(CX(sys) - 160 * zoom, ColumnTop(sys) - 32 * zoom).zoom(zoom);
    return;
  }
  const double scale = ColumnScale(sys);
  // The offset makes the column shrink about the screen's middle height instead of its top.
  frame.xy(LeftReserve(sys) + ColumnMargin(sys), (1 - scale) * CY(sys)).zoom(scale);
}

double PreviewWidth(const System& sys) {
  // A width of 0 also makes both reserves 0, which switches the column, wheel and pane to their
  // layouts without a preview.
  if (!sys.svc.engine.has_display_class("NoteFieldPreview")) return 0;
  const bool two = TwoPlayers(sys);
  if (Portrait(sys)) return two ? 112 : 132;
  return two ? 124 : 150;
}

double PreviewTop(const System& sys) {
  if (Portrait(sys)) return WheelTop(sys);
  return std::max({40.0, Look::TouchCornerBottom(sys) + 10, Look::BackButtonBottom(sys) + 10});
}

double PreviewHeight(const System& sys) {
  return H(sys) - 32 - 8 - PreviewTop(sys);
}

bool DependsOnPlayers(const System& sys) {
  return sys.svc.engine.has_display_class("NoteFieldPreview");
}

double LeftReserve(const System& sys) {
  const double w = PreviewWidth(sys);
  return w > 0 && TwoPlayers(sys) ? w + 16 : 0;
}

double RightReserve(const System& sys) {
  const double w = PreviewWidth(sys);
  return w > 0 ? w + 16 : 0;
}

double SearchHeight(const System& sys) {
  return std::max(30.0, std::min(56.0, 0.8 * Look::Fingertip(sys)));
}

double SearchY(const System& sys) {
  return ColumnEnd(sys) + 6 + SearchHeight(sys) / 2;
}

std::optional<Box> MenuButton(const System& sys) {
  const bool touch_first = Look::TouchFirst(sys);
  if (!touch_first && !Look::GameTakesMouse(sys)) return std::nullopt;
  if (Portrait(sys)) {
    const double side = SearchHeight(sys);
    return Box{W(sys) - 24 - side / 2, SearchY(sys), side, side};
  }
  const double right = W(sys) - (touch_first ? 150 : 70);
  // The box is given by its centre: at 854 wide and touch first, the right edge is 704 and the
  // centre 687.
  return Box{right - 17, 16, 34, 26};
}

double WheelTop(const System& sys) {
  return ColumnEnd(sys) + 6 + SearchHeight(sys) + 6;
}

double ItemHeight(const System& sys) {
  // On a wide screen fifteen rows fill the height, matching the seven above and seven below the
  // chosen one.
  return Portrait(sys) ? 38 : H(sys) / 15;
}

int RowsAbove(const System& sys) {
  if (Portrait(sys)) return sys.part<StripState>().under_strip ? 3 : 2;
  return PaneUnderWheel(sys) ? RowsBeside(sys) : 7;
}

int RowsBelow(const System& sys) {
  if (!Portrait(sys)) return PaneUnderWheel(sys) ? RowsBeside(sys) : 7;
  const double ih = ItemHeight(sys);
  // Counts whole rows between the chosen row's lower edge and the 32 units at the foot. The clamp
  // comes before the cast so that an extreme size cannot overflow the int; two rows are kept even
  // where fewer fit.
  const double fit = std::floor((H(sys) - 32 - ChosenY(sys) - ih / 2) / ih);
  return std::max(2, static_cast<int>(std::clamp(fit, 0.0, 1000.0)));
}

int RowsBeside(const System& sys) {
  // Takes out the chosen row and halves the rest: room for 10 rows gives 4.5, so 4 on each side.
  const double rows = std::floor(((RoomBottom(sys) - kRoomTop) / ItemHeight(sys) - 1) / 2);
  return static_cast<int>(std::clamp(rows, 0.0, 1000.0));
}

namespace {
int FadedEnds(const System& sys) {
  return Portrait(sys) || PaneUnderWheel(sys) ? 0 : 1;
}
}  // namespace

int LitRowsAbove(const System& sys) {
  return RowsAbove(sys) - FadedEnds(sys);
}

int LitRowsBelow(const System& sys) {
  return RowsBelow(sys) - FadedEnds(sys);
}

int Rows(System& sys) {
  SettleStrip(sys);
  return RowsAbove(sys) + 1 + RowsBelow(sys);
}

int NumItems(System& sys) {
  SettleStrip(sys);
  // The wheel is symmetrical about the chosen row, so the longer side counts twice, plus the
  // chosen row and a spare at each end: 2 above and 8 below make 19.
  return 2 * std::max(RowsAbove(sys), RowsBelow(sys)) + 3;
}

double WheelY(System& sys) {
  SettleStrip(sys);
  if (Portrait(sys)) return ChosenY(sys);
  if (PaneUnderWheel(sys)) return (kRoomTop + RoomBottom(sys)) / 2;
  return CY(sys);
}

double ItemLeft(const System& sys) {
  return ByWidth(sys, 28, 33);
}

double WheelLeft(const System& sys) {
  if (Portrait(sys)) return LeftReserve(sys) > 0 ? LeftReserve(sys) : 24;
  return LeftReserve(sys) + ColumnMargin(sys) + ColumnExtent(sys) * ColumnScale(sys) + 8;
}

double ItemWidth(const System& sys) {
  if (Portrait(sys)) {
    const double right = RightReserve(sys) > 0 ? RightReserve(sys) : 24;
    return W(sys) - right - WheelLeft(sys);
  }
  if (RightReserve(sys) > 0) return W(sys) - WheelLeft(sys) - RightReserve(sys);
  return W(sys) / 2.125;
}

double Extra(const System& sys) {
  return ItemWidth(sys) - W(sys) / 2.125;
}

double TitleX(const System& sys) {
  return ByWidth(sys, 75, 111);
}

double TitleWidth(const System& sys) {
  return ItemLeft(sys) + ItemWidth(sys) - 36 - TitleX(sys);
}

double WheelX(const System& sys) {
  // Items start ItemLeft to the right of the wheel's origin, so the origin moves left by that much
  // to put their edge on WheelLeft.
  if (Portrait(sys) || RightReserve(sys) > 0) return WheelLeft(sys) - ItemLeft(sys);
  return CX(sys);
}

void PlaceItem(const System& sys, scene::Actor& item, double offset) {
  item.y(offset * ItemHeight(sys));
  const double above = LitRowsAbove(sys), below = LitRowsBelow(sys);
  // Full up to the last lit row, then gone one row further: with 6 lit above, offset -6 gives 1,
  // -6.5 gives 0.5 and -7 gives 0.
  item.diffusealpha(Clamp01(std::min(offset + above + 1, below + 1 - offset)));
}

double PaneWidth(const System& sys) {
  return W(sys) / 2 - 10;
}

double PaneTop(const System& sys) {
  return ColumnHeight(sys) - 32 - 60;
}

bool PaneUnderWheel(const System& sys) {
  return !Portrait(sys) && LeftReserve(sys) > 0;
}

bool PaneStacked(const System& sys) {
  return Portrait(sys) && TwoPlayers(sys);
}

void PlaceWheelPane(const System& sys, scene::Actor& frame) {
  const double scale = ColumnScale(sys), zoom = WheelPaneZoom(sys);
  const double centre = WheelLeft(sys) + ItemWidth(sys) / 2;
  // Undoes PlaceColumn's shift and scale, since the pane is placed in the column's units. The
  // added height keeps the lower edge of a pane 60 high in place: at zoom 0.9 it starts 6 lower
  // and is 54 high.
  frame.xy((centre - LeftReserve(sys) - ColumnMargin(sys)) / scale, PaneTop(sys) + 60 * (1 - zoom))
      .zoom(zoom);
}

void Cover(System& sys, std::optional<double> rows) {
  StripState& s = sys.part<StripState>();
  s.covered = s.under_strip ? std::max(0.0, rows.value_or(0)) : 0;
}

bool StripOverWheel(const System& sys) {
  return sys.part<StripState>().under_strip;
}

double StripFade(const System& sys, double y) {
  const StripState& s = sys.part<StripState>();
  if (!s.under_strip || s.covered <= 0) return 1;
  // With 3 rows above and 1.5 covered, the row at offset -3 is invisible, -2 is half lit and -1 is
  // full.
  return Clamp01(y / ItemHeight(sys) + RowsAbove(sys) + 1 - s.covered);
}

// Rows, NumItems and WheelY call this first because the strip adds a row above the chosen one.
// Code that reads RowsAbove or WheelTop-based positions directly gets the last settled answer.
void SettleStrip(System& sys) {
  StripState& s = sys.part<StripState>();
  s.under_strip = Portrait(sys) && Ask(sys, fn::MoneyMatch::Showing);
  if (!s.under_strip) s.covered = 0;
}

}  // namespace SSMLayout

// ---- Option lists

namespace OptionsLayout {
namespace {

constexpr double kUprightMatchRoom = 24;

bool TouchCorners(const System& sys) {
  return !Portrait(sys) && std::max(Look::BackButtonBottom(sys), Look::TouchCornerBottom(sys)) > 0;
}

}  // namespace

double RowsTop(const System& sys) {
  if (Portrait(sys)) return std::max(64.0, (Look::BackButtonBottom(sys) + 8) / 1.1 + 26);
  const double corners = std::max(Look::BackButtonBottom(sys), Look::TouchCornerBottom(sys));
  return std::max(CY(sys) - 180, (corners + 8) / 1.1 + 26);
}

double RowsBottom(const System& sys, int rows) {
  // RowsTop is the middle of the first row, so the last row's lower edge is half a row short of 32
  // for each row.
  return RowsTop(sys) + 32.0 * rows - 16;
}

double PlayerRowsTop(const System& sys) {
  const OptionsState& s = sys.part<OptionsState>();
  if (Portrait(sys))
    return std::max(124.0, (Look::BackButtonBottom(sys) + 8) / 1.1 + 19 + 10) + s.match_room / 1.1;
  // The band and line are screen distances, divided by 1.1 to become the list's units.
  return (TouchCorners(sys) ? CY(sys) - 160 : CY(sys) - 170) + (s.match_band + s.match_line) / 1.1;
}

double PlayerRowSpacing(const System& sys) {
  if (Portrait(sys)) return 38;
  return (TouchCorners(sys) ? 0.0625 : 0.065) * H(sys);
}

int PlayerRows(const System& sys) {
  // The band pushes the list down by about one row, so one row fewer ends at nearly the same
  // height.
  if (!Portrait(sys)) return sys.part<OptionsState>().match_band > 0 ? 9 : 10;
  // Above the explanation's panel, 60 high at the foot of the screen.
  const double fit = std::floor(((H(sys) - 68) / 1.1 - 10 - PlayerRowsTop(sys)) / 38 + 0.5);
  return std::max(6, static_cast<int>(std::clamp(fit, 0.0, 1000.0)));
}

Place PlayerList(const System& sys) {
  Place p;
  p.left = ByWidth(sys, 12, 28);
  p.width = ByWidth(sys, 582, 776) - 2 * p.left;
  p.top = PlayerRowsTop(sys);
  p.spacing = PlayerRowSpacing(sys);
  p.shown = PlayerRows(sys);
  return p;
}

double PlayerSpeedX(const System& sys, bool player2) {
  if (player2) return CX(sys) + ByWidth(sys, 140, 154);
  // Clear of the header's title on narrow screens.
  return CX(sys) + std::max(ByWidth(sys, -77, -100), 345 - CX(sys));
}

int SettlePlayerRows(System& sys) {
  OptionsState& s = sys.part<OptionsState>();
  // Cleared first, so a match that has ended leaves no room behind.
  s = {};
  // Upright, a match's options line stands under the speeds, on two lines where it must; the
  // rows start lower to leave it that room.
  if (Portrait(sys) && Ask(sys, fn::MoneyMatch::Live)) s.match_room = kUprightMatchRoom;
  if (!Portrait(sys) && Ask(sys, fn::MoneyMatch::Live)) {
    const bool last_is_p2 = sys.svc.players.is_human_player(PlayerNumber::P2);
    // The time left takes the header's last 64 units; a speed reaches 36 past its middle.
    const double room = (W(sys) - 64) - (PlayerSpeedX(sys, last_is_p2) + 36) - 8;
    // At 854 wide with player 2 joined, the room is 790 - 617 - 8 = 165. That is enough for the
    // 150 of a match side by side, which gets the line, but not for the 384 of another match,
    // which gets the band.
    const double need = Ask(sys, fn::MoneyMatch::LocalLive) ? 150 : 0.45 * W(sys);
    if (room < need)
      s.match_band = PlayerRowSpacing(sys) * 1.1 + 4;
    else
      s.match_line = 3;
  }
  return PlayerRows(sys);
}

double MatchBand(const System& sys) {
  return sys.part<OptionsState>().match_band;
}
double MatchLine(const System& sys) {
  return sys.part<OptionsState>().match_line;
}
double MatchRoom(const System& sys) {
  return sys.part<OptionsState>().match_room;
}

}  // namespace OptionsLayout

// ---- Results

namespace EvalLayout {
namespace {

// Where the stacked side starts: under the banner, or under the money match's box there.
double StackTop(const System& sys) {
  if (!Ask(sys, fn::MoneyMatch::Showing) || !MatchUnderBanner(sys)) return 194;
  // Three lines or more need a deeper box, granted only while the side below still fits at full
  // size, from a height of 950.
  if (sys.part<EvalState>().match_lines >= 3 && (H(sys) - 40 - 338) / 572 >= 1) return 338;
  return 318;
}

bool IsPlaced(const System& sys, const scene::Actor& frame) {
  for (const scene::ActorRef& ref : sys.part<EvalState>().placed)
    if (ref.get() == &frame) return true;
  return false;
}

}  // namespace

bool Stacked(const System& sys) {
  return Portrait(sys) && HumanPlayers(sys) == 1 && sys.global().GameMode != "Casual";
}

bool MatchUnderBanner(const System& sys) {
  if (!Portrait(sys)) return false;
  if (!Stacked(sys)) return true;
  return (H(sys) - 40 - 318) / 572 >= 1;
}

void MatchLines(System& sys, double lines) {
  // The old top is taken before the new count is stored; the message goes out only if the stacked
  // side really moves, not at each change of the count.
  const double before = StackTop(sys);
  sys.part<EvalState>().match_lines = std::isfinite(lines) ? lines : 0;
  if (Stacked(sys) && StackTop(sys) != before) sys.svc.messages.broadcast("QLVStackedSideMoved");
}

double Zoom(const System& sys) {
  if (!Stacked(sys)) return 1;
  return std::max(1.0, std::min({1.6, (W(sys) - 20) / 310, (H(sys) - 40 - StackTop(sys)) / 572}));
}

double ShiftY(const System& sys) {
  if (!Stacked(sys)) return 0;
  // Chosen so that the frame's own y of CY - 156 lands on StackTop at any zoom.
  return StackTop(sys) + Zoom(sys) * (240 - 84 - CY(sys));
}

std::optional<double> GradeTop(const System& sys) {
  if (!Stacked(sys)) return std::nullopt;
  return StackTop(sys) - 8 * Zoom(sys);
}

double BelowPanes(const System& sys) {
  return Stacked(sys) ? PaneHeight + PaneSpacing : 0;
}

void Place(System& sys, scene::Actor& frame, double extra_y) {
  frame.xy(CX(sys), ShiftY(sys) + extra_y * Zoom(sys)).zoom(Zoom(sys));
  // Checked before adding, so a frame placed repeatedly is listed once.
  if (IsPlaced(sys, frame)) return;
  std::vector<scene::ActorRef>& placed = sys.part<EvalState>().placed;
  std::erase_if(placed, [](const scene::ActorRef& r) { return !r; });
  placed.push_back(frame.ref());
}

void PlaceAgain(System& sys, scene::Actor& frame, double extra_y) {
  if (!Stacked(sys)) return;
  // Only the frame's own motion stops: a child's queued drawing goes on.
  if (IsPlaced(sys, frame)) frame.stoptweening().decelerate(0.2);
  Place(sys, frame, extra_y);
}

}  // namespace EvalLayout
}  // namespace qlv
