/*
 * Turns elapsed fractions into progress: ApplyEase settles the ends first, then evaluates the
 * chosen curve in between.
 */
#include "scene/ease.hpp"

#include <cmath>
#include <numbers>

namespace qlv::scene {

namespace {

double Bounce(double t) {
  constexpr double n = 7.5625, d = 2.75;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    // Centres t on the second arc so that the pieces meet: at t = 1/2.75 this gives 0.25 + 0.75 =
    // 1, as the first piece does.
    t -= 1.5 / d;
    return n * t * t + 0.75;
  }
  if (t < 2.5 / d) {
    t -= 2.25 / d;
    return n * t * t + 0.9375;
  }
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}

}  // namespace

double ApplyEase(Ease ease, double t) {
  // The negated test also sends NaN to 0.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::Accelerate:
      return t * t;
    case Ease::Decelerate:
      return 1 - (1 - t) * (1 - t);
    case Ease::Smooth:
      return t * t * (3 - 2 * t);
    case Ease::Spring:
      return 1 - std::cos(4.5 * std::numbers::pi * t) * std::exp(-6 * t);
    case Ease::Bounce:
      return Bounce(t);
    case Ease::Sleep:
      return 0;
  }
  return t;
}

}  // namespace qlv::scene
