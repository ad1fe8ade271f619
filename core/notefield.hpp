#pragma once
// Where the engine puts the players' note fields, and the screen-shape tests every screen asks:
// portrait screens, the clamped wide scale, centring a lone player. Beside them the note-field
// width of each game and style, the answers the screen configuration asks for (the margin
// function, combo thresholds, game buttons that double as menu buttons), the column mapping
// under turn modifiers, and a bordered rectangle for panels.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/overridable.hpp"
#include "platform/types.hpp"
#include "platform/value.hpp"

namespace qlv {

class System;

// --- Screen shape -------------------------------------------------------------------------

bool IsPortraitScreen(const System& sys);
// The value for a 4:3 screen (640 wide) and for a 16:9 one (854 wide), scaled linearly by the
// screen's width and clamped between the two: wider screens are laid out as 16:9.
double TL_WideScale(double screen_width, double a, double b);
double TL_WideScale(const System& sys, double a, double b);
// The engine centres a lone note field: "Center1Player", a portrait screen or an upright display.
bool IsCenter1Player(const System& sys);

// --- Margins and placement ----------------------------------------------------------------

// Room kept free at the screen's left edge, between the two sides, and at the right edge.
struct Margins {
  double left = 0, center = 0, right = 0;
  friend bool operator==(const Margins&, const Margins&) = default;
};

// A margin function, by the name the gameplay screen's "MarginFunction" gives; the registry of
// overridable functions holds them.
using MarginFunction =
    Overridable<Margins(const std::vector<PlayerNumber>& enabled_players, StyleType style_type)>;
namespace fn {
// The fallback layer's margin function, and the product's.
inline constexpr MarginFunction FallbackNotefieldMargins{"FallbackNotefieldMargins"};
inline constexpr MarginFunction NotefieldMargins{"NotefieldMargins"};
}  // namespace fn

// The smallest side margin that widened margins may leave.
inline constexpr double kMinimumSideMargin = 32;

// The fallback layer's margins (its stock definition): the outer margin, twice the inner margin,
// the outer margin again, from "MarginOuter" and "MarginInner" of the gameplay screen's
// configuration (40 each when not configured).
Margins FallbackNotefieldMargins(const System& sys, const std::vector<PlayerNumber>& enabled,
                                 StyleType style_type);
// The pure rule of the product's margins: widens the fallback margins so that a lone player's
// field that is too wide for its side stays there at full size.
Margins WidenMarginsForField(const Margins& fallback, double screen_width, double field_width);
// The product's margin function: the fallback's margins (the definition in force), widened as above
// for one player on one side of a "vpx" style while lone players are not centred.
Margins NotefieldMargins(const System& sys, const std::vector<PlayerNumber>& enabled,
                         StyleType style_type);

// Defines the two margin functions above as stock definitions, from the functions below.
void DefineMarginFunctions(System& sys);
// The margins the gameplay screen uses: its configured function ("NotefieldMargins" when it
// names none), or the fallback's when the name is not a defined margin function.
Margins GameplayMargins(const System& sys, const std::vector<PlayerNumber>& enabled,
                        StyleType style_type);

struct NotefieldPlacement {
  double x = 0;
  double zoom = 1;
  friend bool operator==(const NotefieldPlacement&, const NotefieldPlacement&) = default;
};

// Everything the placement rule reads, for callers without a host.
struct PlacementInputs {
  PlayerNumber player = PlayerNumber::P1;
  double screen_width = 854;
  Margins margins;
  double field_width = 256;
  StyleType style_type = StyleType::OnePlayerOneSide;
  PlayMode play_mode = PlayMode::Regular;
  bool center_1_player = false;
  int enabled_players = 1;
};
NotefieldPlacement PlaceNotefield(const PlacementInputs& in);

// The centre x and zoom of a player's note field; the screen's centre and zoom 1 without a
// player or a current style.
NotefieldPlacement GetNotefieldPlacement(const System& sys, std::optional<PlayerNumber> player);
// The placement's x moved outward by the player's "NoteFieldOffsetX"; nothing without a player
// or a current style.
std::optional<double> GetNotefieldX(const System& sys, std::optional<PlayerNumber> player);

// --- Per-game answers ---------------------------------------------------------------------

// The note-field width of a game's style: a number; nil when the game lists no such style;
// false when the game has no list.
Value NotefieldWidth(std::string_view game, std::string_view style);
// The same for the current game and style; false without a current game or style.
Value GetNotefieldWidth(const System& sys);

// The tap judgment that keeps ("Maintain") or adds to ("Continue") a combo in a game; nothing
// for a game outside the table or another `which`.
std::optional<std::string> ComboThreshold(std::string_view game, std::string_view which);
// For the current game ("dance" when the engine names none).
std::optional<std::string> GetComboThreshold(const System& sys, std::string_view which);

// Where each chart column is shown under the player's turn modifiers: entry i is the column
// (from 1) showing the chart's column i. Nothing when the modifiers rearrange or change notes
// in a way no fixed mapping describes.
std::optional<std::vector<int>> ColumnMapping(const PlayerOptions& options, int columns);
// From the player's preferred options and the current style's columns per player.
std::optional<std::vector<int>> GetColumnMapping(const System& sys,
                                                 std::optional<PlayerNumber> player);

// The game buttons that double as menu buttons, in list order; empty for a game without one.
const std::vector<std::string>& MenuButtonsOf(std::string_view game);
// The position (from 1) in the current game's list of the button whose label, as the current
// language shows it, is `label`; nothing when dedicated menu buttons are required, the game has
// no list or no listed button has that label. The label lookup is built at first use and kept
// per language until the scripts load again.
std::optional<int> IsGameAndMenuButton(const System& sys, std::string_view label);

// --- Bordered rectangle -------------------------------------------------------------------

enum class MaskMode {
  WriteMaskOnly,      // writes the mask (depth) and draws nothing
  DrawWhereNoMask,    // drawn only where the mask is not set
  ClearMaskInvisible  // invisible; clears the mask for what is drawn after
};

struct BorderRect {
  double width = 0, height = 0;  // centred on the frame
  MaskMode mode = MaskMode::DrawWhereNoMask;
  friend bool operator==(const BorderRect&, const BorderRect&) = default;
};

// A width x height outline `bw` thick: three rectangles in draw order, for a scene graph to draw.
struct BorderFrame {
  std::array<BorderRect, 3> rects;
};
BorderFrame Border(double width = 2, double height = 2, double bw = 1);

}  // namespace qlv
