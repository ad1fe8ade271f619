#pragma once
// The gameplay HUD's places, worked out in one place so that pieces drawn by different layers
// agree: the plate row, the touch Back square, each player's note field on screen, the room
// beside the notes, the free stretch no notes cover, the song card's, the tally's and the
// session standings' places, and the judgment's and combo's spots in the player's frame.
//
// Coordinates are theme units from the screen's top left, y growing downwards. Everything is
// worked out afresh from a `HudView` (what the HUD reads of the screen, the style, the players
// and their options); the System overloads take the view of the moment.

#include <array>
#include <map>
#include <optional>
#include <string>

#include "platform/types.hpp"

namespace qlv {

class System;

namespace Hud {

// A judgment graphic's width at full size, and its least zoom beside the notes.
inline constexpr double kJudgmentWidth = 165;
inline constexpr double kLeastJudgmentZoom = 0.5;

struct FieldView {
  bool enabled = false;  // the engine plays this side on the screen
  bool human = false;
  double x = 0;        // the middle of the notes
  double width = 256;  // the notes' width on screen
  int columns = 4;
  bool reverse = false;
  double field_y = 0;  // the note field's centre line
  double receptor_line = 0;
  bool step_stats = false;  // the player's step statistics pane was built
};

struct HudView {
  double W = 854, H = 480;
  bool portrait = false;
  double fingertip = 0;
  bool touch_first = false;
  bool touch_back_button = false;  // the native touch service takes a back-button rectangle
  bool embed_playing = false;
  bool shared_between = false;  // two players on two sides, or Battle: the room between is shared
  int human_players = 0;
  double back_button_bottom = 0;  // the engine's own round Back button
  double back_button_right = 0;   // the engine's own touch Back's reach in gameplay
  std::array<FieldView, 2> fields;
  const FieldView& field(PlayerNumber pn) const { return fields[static_cast<std::size_t>(pn)]; }
};

struct Square {
  double x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const Square&, const Square&) = default;
};
struct Spot {
  double x = 0, y = 0, zoom = 1;
  friend bool operator==(const Spot&, const Spot&) = default;
};
struct BesidePlace {
  int side = 1;  // 1 right, -1 left
  double room = 0;
  double zoom = 1;
  friend bool operator==(const BesidePlace&, const BesidePlace&) = default;
};
struct Span {
  double x0 = 0, x1 = 0;
  friend bool operator==(const Span&, const Span&) = default;
};
struct CardPlace {
  std::string layout;  // "wide", "tall", "slim" or "bar"
  double jacket = 0, w = 0, h = 0, cx = 0, top = 0;
  friend bool operator==(const CardPlace&, const CardPlace&) = default;
};
struct TallyPlace {
  bool wide = false;
  double row_h = 0, x = 0, top = 0, w = 0, h = 0;
  friend bool operator==(const TallyPlace&, const TallyPlace&) = default;
};
struct StandingsRoom {
  double x0 = 0, x1 = 0, top = 0, bottom = 0;
  friend bool operator==(const StandingsRoom&, const StandingsRoom&) = default;
};

// ---- Pure rules over a view ----------------------------------------------------------------

double PlateHeight(const HudView& v);
// The HUD's own Back square; x and y are its top left corner.
std::optional<Square> BackButton(const HudView& v);
// Where the top line's pieces begin from the left: past the HUD's Back square, else in
// landscape past the engine's own touch Back, else 8 in.
double TopLineStart(const HudView& v);
bool Pauses(const HudView& v);
bool PhonePortrait(const HudView& v);
// Half a lane past the receptor line.
double ReceptorReach(const HudView& v, PlayerNumber pn);
std::optional<BesidePlace> Beside(const HudView& v, PlayerNumber pn);
Span FreeArea(const HudView& v);
CardPlace Card(const HudView& v);
std::optional<TallyPlace> Tally(const HudView& v, PlayerNumber pn);
StandingsRoom Standings(const HudView& v);
// In the player's frame: x 0 is the middle of the notes, y 0 the note field's centre line.
Spot JudgmentSpot(bool reverse);
Spot ComboSpot(bool reverse);

// A "Mini" option's text ("35%") as the factor across the columns (0.825); unreadable is 0%.
double MiniFactor(const std::string& mini);

// ---- On the system -------------------------------------------------------------------------

// What the HUD reads now.
HudView ViewOf(const System& sys);

// The players whose step statistics pane was built on this gameplay screen, and the band the
// versus column takes; both are emptied as the underlay loads.
struct HudState {
  std::map<PlayerNumber, bool> StepStats;
  std::optional<Span> VersusStats;
  std::optional<double> standings_bottom;
  bool stage_behind = false;  // the 3D stage was built behind the notes
};

HudState& State(System& sys);
const HudState& State(const System& sys);

double FieldWidth(const System& sys, PlayerNumber pn);
double FieldX(const System& sys, PlayerNumber pn);
// Stores the standings' bottom; broadcasts QLVStandingsPlaced when it changed.
void StandingsPlaced(System& sys, double bottom);
std::optional<double> StandingsBottom(const System& sys);

}  // namespace Hud
}  // namespace qlv
