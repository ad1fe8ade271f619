#pragma once
// What the gameplay aids share about the screen and the players: the screen's shape (wide,
// ultrawide), whether a player's note field stands centred, the backdrops' opacity from the
// player's background filter, and the play-together test their rooms give way to.

#include <optional>
#include <string>

#include "core/overridable.hpp"
#include "platform/types.hpp"

namespace qlv {

class System;

namespace fn::Together {
// A play-together game is under way on this device; its live standings use the middle of the
// gameplay screen. Stock: never (playing together defines it).
inline constexpr Overridable<bool()> InMultiplayerSession{"InMultiplayerSession"};
}  // namespace fn::Together

struct AidsShape {
  double W = 854, H = 480;
  // Above 16:10 less 0.044.
  bool wide() const { return W / H > 16.0 / 10.0 - 0.044; }
  // Above 21:9.
  bool ultrawide() const { return W / H > 21.0 / 9.0; }
};
AidsShape AidsShapeOf(const System& sys);

// The player's note field stands exactly in the screen's middle.
bool FieldCentred(const System& sys, PlayerNumber pn);

// The darkness of a BackgroundFilter value (Off 0, Dark 50, Darker 75, Darkest 95; any other
// 0) over 100, held within lo..hi.
double FilterOpacity(const std::string& background_filter, double lo, double hi);

bool InMultiplayerSession(const System& sys);

// The peak notes per second the density graphs stored for the player ("P1PeakNPS" or
// "P2PeakNPS"); nothing while none is stored or it does not read as a number.
std::optional<double> StoredPeakNps(const System& sys, PlayerNumber pn);

// Defines the stock seams above.
void DefineAidsSeams(System& sys);

}  // namespace qlv
