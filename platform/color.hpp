#pragma once
// A colour with alpha. Components may go past 1 (a colour lifted by 1.35, an alpha of 2): they
// are clamped only when drawn.

namespace qlv {

struct Color {
  double r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace qlv
