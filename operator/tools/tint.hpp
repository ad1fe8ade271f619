#pragma once
// A colour of the palette at another alpha, as the tools' pieces draw them, and the player a
// tap came from.

#include "platform/color.hpp"
#include "platform/types.hpp"
#include "platform/value.hpp"

namespace qlv::Tools {

constexpr Color WithAlpha(Color c, double a) {
  c.a = a;
  return c;
}

// The player of a tap's "PlayerNumber", player 1 when it names none.
inline PlayerNumber TapPlayer(const Value& params) {
  const Value pn = params.is_table() ? params.get("PlayerNumber") : Value();
  return pn.is_text() && pn.as_text() == EngineName(PlayerNumber::P2) ? PlayerNumber::P2
                                                                      : PlayerNumber::P1;
}

}  // namespace qlv::Tools
