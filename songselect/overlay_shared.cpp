/*
 * Small helpers shared by the overlay's pieces, each working only from its arguments and the
 * system it is given. The colours come from overridable functions and fall back to white when none
 * is defined.
 */
#include "songselect/overlay_shared.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/colors.hpp"
#include "core/system.hpp"
#include "core/utilities.hpp"

namespace qlv {

// The limit is 1.556, so 16:10 (1.6) and 16:9 (1.78) are wide and 4:3 (1.33) is not. A height of 0
// gives false instead of a division by zero.
bool IsWideScreen(const System& sys) {
  const double h = sys.svc.display.height();
  return h > 0 && sys.svc.display.width() / h > 16.0 / 10 - 0.044;
}

Color ChartColor(const System& sys, std::string_view difficulty) {
  if (sys.functions.find(fn::DifficultyColor))
    return sys.functions.call(fn::DifficultyColor, difficulty);
  return Color{1, 1, 1, 1};
}

Color SideColor(const System& sys, PlayerNumber pn) {
  if (sys.functions.find(fn::PlayerColor))
    return sys.functions.call(fn::PlayerColor, std::optional<PlayerNumber>(pn));
  return Color{1, 1, 1, 1};
}

std::optional<PlayerNumber> MessagePlayer(const Value& params) {
  // "Player" is tried first; if it is missing, not text or names no player, "PlayerNumber" still
  // gets its turn.
  for (const char* key : {"Player", "PlayerNumber"}) {
    const Value v = params.get(key);
    if (v.is_text())
      if (auto pn = ParsePlayer(v.as_text())) return pn;
  }
  return std::nullopt;
}

const char* StepsChangedMessage(PlayerNumber pn) {
  return pn == PlayerNumber::P1 ? "CurrentStepsP1Changed" : "CurrentStepsP2Changed";
}

const char* TrailChangedMessage(PlayerNumber pn) {
  return pn == PlayerNumber::P1 ? "CurrentTrailP1Changed" : "CurrentTrailP2Changed";
}

std::string LengthText(std::optional<double> seconds, double rate) {
  if (!seconds || !std::isfinite(*seconds) || !(rate > 0) || !std::isfinite(rate)) return "";
  // 150 seconds at rate 1.5 take 100, shown as 1:40. The clamp turns a negative length into 0 and
  // keeps the cast below within range.
  const double at_rate = std::clamp(*seconds / rate, 0.0, 1e12);
  const auto total = static_cast<long long>(at_rate);
  // Exactly 3600 seconds is not yet past the hour, so the hour form starts just above it.
  return ClockText(total, at_rate > 3600);
}

Color Scaled(Color c, double factor) {
  return Color{c.r * factor, c.g * factor, c.b * factor, c.a};
}

}  // namespace qlv
