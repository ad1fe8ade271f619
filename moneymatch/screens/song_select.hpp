#pragma once
// A live money match on song selection: whose turn it is to pick and who confirms, the pick an
// online match sends to its room, and the match's strip under the header with its one line (whose
// pick it is and its clock on the service's time, or the latest news). Song selection's overlay
// loads the layer through `fn::MoneyMatch::SongSelectLayer`; outside a live match it is empty.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "moneymatch/context.hpp"
#include "moneymatch/live.hpp"
#include "moneymatch/screens/standing_piece.hpp"
#include "platform/color.hpp"
#include "platform/input.hpp"
#include "platform/types.hpp"

namespace qlv::scene {
class Actor;
}

namespace qlv::moneymatch {

// The message naming the side whose pick runs (no `Side` when none does).
inline constexpr const char* kMoneyMatchTurn = "QLVMoneyMatchTurn";

// ---- The turn's hold

// What the hold is worked out from.
struct TurnFacts {
  bool online = false;
  bool dropped = false;                      // online: out of the room
  std::optional<PlayerNumber> own_side{};    // online: the side this game's player is on
  std::array<bool, 2> joined{false, false};  // side by side: the joined sides
  bool turn = false;                         // side by side: a song still to pick
  std::optional<PlayerNumber> turn_side{};   // the side whose turn it is, when one is joined
  bool picked = false;                       // the song is picked
};
struct TurnHold {
  std::array<bool, 2> held{false, false};
  // Side by side: the side whose pick runs, said to the chart previews; none online or while
  // no pick runs.
  std::optional<PlayerNumber> picking{};
};
// Side by side, while a pick runs every joined side but the picker's is held; online, every
// side while the game is out of the room, else the sides nobody plays on.
TurnHold HoldOf(const TurnFacts& facts);

// ---- A press

enum class PressAction {
  None,
  Leave,        // the side asked to leave; song selection's own Back goes on to the question
  LeaveHeld,    // the same from a side the turn holds: the cancel sound and song selection's Back
  LeaveToCard,  // out of the room: the cancel sound and the match's card
  Confirm,      // the confirmer's chart is marked chosen
  Pick,         // the song and chart go to the room as the match's pick
};
struct PressFacts {
  PressType type = PressType::FirstPress;
  std::string button;        // the game button
  bool nobodys = false;      // no player, or a side nobody plays on
  bool elsewhere = false;    // the controls are held elsewhere, were at the last frame, or a code
                             // ended in this frame
  bool select_down = false;  // the pressing side's Select is held
  bool held = false;         // the turn holds the pressing side
  bool online = false, dropped = false;
  // Side by side.
  bool choosing_charts = false, confirmer = false;
  // Online: all that a pick needs.
  bool sending = false, pick_turn = false, picks_on_song_select = false, song = false,
       on_song_row = false, chart = false;
};
PressAction PressActionOf(const PressFacts& facts);

// ---- The strip's line

// What the turn control tells the strip.
struct StripTurn {
  bool sending = false;
  std::optional<std::string> problem{};  // the refused pick's words
  bool out_of_room = false;
  std::optional<PlayerNumber> confirmer{};
};
// The line with room for that many characters of a song's title (the strip's `StripLine`).
StripLine StripLineOf(const MoneyMatchContext& cx, const StripTurn& turn, int title_room);

// ---- The strip's place

struct StripPlace {
  double x = 0, top = 0, w = 0, h = 0;  // x: its centre
  double grow = 0;                      // a wheel row: how much taller its line's two lines make it
};
StripPlace StripPlaceOf(const MoneyMatchContext& cx);
// How far the landscape info column moves down so that its frame's line stands 4 under the
// strip's; 0 upright, for two players and without a match played here.
double ColumnDrop(const MoneyMatchContext& cx, const StripPlace& strip);

// The layer (named "MoneyMatch"), empty outside a live match; as it is made it clears
// `keeps_free`.
std::unique_ptr<scene::Actor> SongSelectLayer(const MoneyMatchContext& cx);
// Defines `fn::MoneyMatch::SongSelectLayer` (a load step).
void InstallSongSelectLayer(const MoneyMatchContext& cx);

}  // namespace qlv::moneymatch
