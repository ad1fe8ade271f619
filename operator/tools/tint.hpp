#pragma once
// A colour of the palette at another alpha, as the tools' pieces draw them.

#include "platform/color.hpp"

namespace qlv::Tools {

constexpr Color WithAlpha(Color c, double a) {
  c.a = a;
  return c;
}

}  // namespace qlv::Tools
