#pragma once
// The plain form of `ScreenMultiplayer` that every theme gets as the screen's overlay: find, host
// and join sessions on this network, then the room with its devices, the song chosen, the room's
// settings and the way on to song selection. A theme that draws the screen its own way registers
// its overlay after this one and stands over it (this theme's lobby, together/lobby.hpp). All its
// words are language strings of section "ScreenMultiplayer" but for a few literal formats; it
// keeps only its rows, its cursor, a message line and whether it is leaving.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/color.hpp"

namespace qlv {
class Multiplayer;
}

namespace qlv::together {

struct TogetherContext;

namespace plain {

inline constexpr int kNumRows = 12;
inline constexpr double kRowHeight = 28;
inline constexpr double kTop = 116;
// The title's middle, clear of the header that a theme's shell draws along the screen's top;
// the sub-line 28 below it.
inline constexpr double kTitleY = 54;
inline constexpr double kMostWidth = 760;
inline constexpr double kBarHeight = 24;

// One line of the list.
struct Row {
  std::string text, value;
  std::function<void()> action;
  std::function<void(int delta)> adjust;
  bool info = false;  // tells, is not a control
  bool warn = false;  // an error line
  bool dim = false;   // a session this device cannot join
  bool me = false;    // this device's line
  bool song = false;  // the room's title line or the chosen song's line
};
bool Selectable(const Row& row);

// What the rows do beyond the session service.
struct Hooks {
  std::function<void(const std::string& text)> say;           // the message line
  std::function<void(const std::optional<std::string>&)> go;  // nothing: the next screen
};

// The rows for the service's state now: browsing, joining, a managed room or a room.
std::vector<Row> Rows(const TogetherContext& cx, Multiplayer& session, const Hooks& hooks);

// The cursor after a rebuild: kept while the row there is selectable, else the first selectable
// row, else one past the end.
int CursorAfter(const std::vector<Row>& rows, int cursor);
// The next selectable row from the cursor by d (no wrap), or nothing.
std::optional<int> Step(const std::vector<Row>& rows, int cursor, int d);
// The first row shown: max(1, min(cursor - 6, count - 11)).
int FirstShown(int cursor, int count);
// The list's width on a screen that wide.
double RowWidth(double screen_width);

// The label's colour by the row's kind, and the value's.
Color LabelColor(const TogetherContext& cx, const Row& row);
Color ValueColor(const Row& row);
// The value as drawn: between "‹  " and "  ›" on an adjustable row.
std::string ShownValue(const Row& row);

// The sub-line under the title.
std::string SubLine(const TogetherContext& cx, const Multiplayer& session);

}  // namespace plain

// The plain screen's overlay and behaviour (a load step).
void InstallPlainScreen(const TogetherContext& cx);

}  // namespace qlv::together
