#pragma once
// Style selection ("ScreenSelectStyle"): a card per style of the current game, the credit and
// premium rules of a coin-operated machine over which cards can be chosen, the players' presses
// and taps, and, on a choice, the credits settled, the sides joined or left and the engine's
// style set by name before the screen goes on.
//
// The rules are plain functions over plain inputs; the underlay layer (`InstallStyleSelect`)
// draws the cards and runs them.

#include <optional>
#include <string>
#include <vector>

#include "platform/types.hpp"

namespace qlv {
class System;
}

namespace qlv::StyleSelect {

// The cards, left to right, for a game: single, versus, double, and solo in the dance game
// when solo is allowed; kb7 and para have no double.
std::vector<std::string> StyleList(const std::string& game, bool allow_solo);

// What the machine's money says about the cards.
struct Money {
  bool event_mode = false;
  CoinMode coin_mode = CoinMode::Home;
  Premium premium = Premium::Off;
  int joined = 0;               // players joined now
  bool enough_to_join = false;  // the coins pay for one more player
  bool pref_pay = false;        // the engine's coin-mode preference is pay
};
// Whether the machine charges for players at all: pay mode outside event mode, without two
// players for one credit.
bool Charges(const Money& m);
// Which cards of the list can be chosen now.
std::vector<bool> Availability(const std::vector<std::string>& list, const Money& m);

// The next available card from `cursor` in that direction (+1 right, -1 left), wrapping; the
// cursor itself when no other card is available.
int Move(const std::vector<bool>& available, int cursor, int direction);

// What choosing a style does to the credits.
enum class Settle { Nothing, TakeJoin, GiveCredit };
// Counted with the players joined before the choice joins or leaves anyone.
Settle SettleCredits(const Money& m, const std::string& style);

// The engine's name of a card's style in a game: "single8" ... in techno, "double10" for the
// vpx game's double, else the card's name.
std::string EngineStyleName(const std::string& game, const std::string& card);

// The menu as a remote party reads it: {"selected": n, "rows": [{"index", "label", "value",
// "disabled"}]}, positions from 0.
std::string RemoteMenuJson(const std::vector<std::string>& list, const std::vector<bool>& available,
                           int cursor);

// Where each card's centre stands: in one row about the screen's centre in landscape, one under
// another down the middle in portrait.
struct CardPlace {
  double x = 0, y = 0;
};
struct CardSize {
  double w = 0, h = 0;
};
CardSize CardSizeFor(double screen_w, bool portrait, int count);
std::vector<CardPlace> CardPlaces(double screen_w, double screen_h, bool portrait, int count);

// The player who chose (nothing when the timer chose) and the card: settles the credits, joins
// or leaves the sides and sets the engine's style. False when the engine has no such style.
bool ApplyChoice(System& sys, const std::string& card, std::optional<PlayerNumber> chooser);

// The screen's layers and its input (a load step).
void InstallStyleSelect(System& sys);

}  // namespace qlv::StyleSelect
