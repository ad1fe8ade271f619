#pragma once
// The layouts of song selection (`SSMLayout`), the option lists (`OptionsLayout`) and the
// results (`EvalLayout`) for both screen shapes. Everything is worked out afresh on each call
// from the screen's size, the players joined and the touch measures; the little state they keep
// is settled as their screen is made.
//
// W and H are the screen's width and height in theme units, cx and cy its centre. "a to b by
// width" runs linearly with the width: a at 640 units, b at 854, on the same line beyond.

#include <optional>

namespace qlv {
class System;
namespace scene {
class Actor;
}
}  // namespace qlv

namespace qlv::SSMLayout {

inline constexpr double PaneHeight = 60;

// The info column: the height it is laid out for, its zoom in portrait, how much it shrinks
// beside the chart previews in landscape, where it ends on screen.
double ColumnHeight(const System& sys);
double ColumnZoom(const System& sys);
double ColumnScale(const System& sys);
double ColumnEnd(const System& sys);
void PlaceColumn(const System& sys, scene::Actor& frame);

// The chart-preview columns (none without the engine's note-field preview).
double PreviewWidth(const System& sys);
double PreviewTop(const System& sys);
double PreviewHeight(const System& sys);
bool DependsOnPlayers(const System& sys);
double LeftReserve(const System& sys);
double RightReserve(const System& sys);

// The search row, and the button that opens the wheel's menu where players tap or the engine
// takes the mouse as a finger.
double SearchHeight(const System& sys);
double SearchY(const System& sys);
struct Box {
  double x = 0, y = 0, w = 0, h = 0;  // x, y: its centre
};
std::optional<Box> MenuButton(const System& sys);

// The wheel.
double WheelTop(const System& sys);
double ItemHeight(const System& sys);
int RowsAbove(const System& sys);
int RowsBelow(const System& sys);
int RowsBeside(const System& sys);
// The rows shown at full strength above and below the chosen one: a landscape wheel with rows
// above and below the panes fades its outermost slot on each side away.
int LitRowsAbove(const System& sys);
int LitRowsBelow(const System& sys);
// These three settle the money-match strip's state first.
int Rows(System& sys);
int NumItems(System& sys);
double WheelY(System& sys);
double ItemLeft(const System& sys);
double WheelLeft(const System& sys);
double ItemWidth(const System& sys);
double Extra(const System& sys);
double TitleX(const System& sys);
double TitleWidth(const System& sys);
double WheelX(const System& sys);
// The wheel's item transform: its place and how much of it shows at that offset from the
// chosen item.
void PlaceItem(const System& sys, scene::Actor& item, double offset);

// The chart-details panes.
double PaneWidth(const System& sys);
double PaneTop(const System& sys);
bool PaneUnderWheel(const System& sys);
bool PaneStacked(const System& sys);
void PlaceWheelPane(const System& sys, scene::Actor& frame);

// The money match's strip over the top rows of a portrait wheel.
void Cover(System& sys, std::optional<double> rows);
bool StripOverWheel(const System& sys);
double StripFade(const System& sys, double y);
void SettleStrip(System& sys);

}  // namespace qlv::SSMLayout

namespace qlv::OptionsLayout {

struct Place {  // an option screen's rows in its row container
  double left = 0, width = 0, top = 0, spacing = 0;
  std::optional<int> shown;
  double pad = 10;
};

double RowsTop(const System& sys);
double RowsBottom(const System& sys, int rows = 10);
double PlayerRowsTop(const System& sys);
double PlayerRowSpacing(const System& sys);
int PlayerRows(const System& sys);
Place PlayerList(const System& sys);
double PlayerSpeedX(const System& sys, bool player2);
// Settles the money match's band under the header as the player options screen is made, and
// answers how many rows it shows.
int SettlePlayerRows(System& sys);
double MatchBand(const System& sys);
double MatchLine(const System& sys);
// Upright: how much lower the rows start for a match's options line under the speeds.
double MatchRoom(const System& sys);

}  // namespace qlv::OptionsLayout

namespace qlv::EvalLayout {

inline constexpr double PaneHeight = 180;
inline constexpr double PaneSpacing = 10;

// One player's side stacked on a portrait screen.
bool Stacked(const System& sys);
bool MatchUnderBanner(const System& sys);
// The money match's box reports how many lines stand under it; a stacked side that moves
// hears "QLVStackedSideMoved".
void MatchLines(System& sys, double lines);
double Zoom(const System& sys);
double ShiftY(const System& sys);
std::optional<double> GradeTop(const System& sys);
double BelowPanes(const System& sys);
void Place(System& sys, scene::Actor& frame, double extra_y = 0);
void PlaceAgain(System& sys, scene::Actor& frame, double extra_y = 0);

}  // namespace qlv::EvalLayout
