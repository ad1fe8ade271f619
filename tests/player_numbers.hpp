#pragma once
// The two sides by the short names tests write them with.

#include "platform/types.hpp"

namespace qlv {

inline constexpr PlayerNumber P1 = PlayerNumber::P1;
inline constexpr PlayerNumber P2 = PlayerNumber::P2;

}  // namespace qlv
