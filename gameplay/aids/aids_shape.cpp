/*
 * Answers small questions the aids ask about the screen and the players, reading the system afresh
 * on each call and keeping no state.
 */
#include "gameplay/aids/aids_shape.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/notefield.hpp"
#include "core/play_helpers.hpp"
#include "core/system.hpp"

namespace qlv {

AidsShape AidsShapeOf(const System& sys) {
  AidsShape s;
  s.W = sys.svc.display.width();
  s.H = sys.svc.display.height();
  // Written as a negated test so that NaN is caught along with 0 and below; wide() and ultrawide()
  // divide by H.
  if (!(s.H > 0)) s.H = 480;
  return s;
}

bool FieldCentred(const System& sys, PlayerNumber pn) {
  const std::optional<double> x = GetNotefieldX(sys, pn);
  return x && *x == sys.svc.display.width() / 2;
}

// An unknown name counts as 0 and is then raised to lo: within 0.25 to 1, Off gives 0.25 and Dark
// 0.5.
double FilterOpacity(const std::string& filter, double lo, double hi) {
  const auto values = BackgroundFilterValues();
  const auto it = values.find(filter);
  const double darkness = it == values.end() ? 0 : it->second;
  return std::clamp(darkness / 100, lo, hi);
}

std::optional<double> StoredPeakNps(const System& sys, PlayerNumber pn) {
  const std::optional<std::string> v = sys.svc.env.env(std::string(ShortName(pn)) + "PeakNPS");
  if (!v) return std::nullopt;
  char* end = nullptr;
  const double peak = std::strtod(v->c_str(), &end);
  // strtod leaves end at the start when it finds no number; infinities and NaN are turned down
  // too.
  if (end == v->c_str() || !std::isfinite(peak)) return std::nullopt;
  return peak;
}

bool InMultiplayerSession(const System& sys) {
  return sys.functions.call(fn::Together::InMultiplayerSession);
}

void DefineAidsSeams(System& sys) {
  sys.functions.define_default(fn::Together::InMultiplayerSession, [] { return false; });
}

}  // namespace qlv
