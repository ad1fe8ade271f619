/*
 * Turns a speed and its type letter into a game command, a change of the player's options, or the
 * next step up or down. A letter other than 'C' or 'M' is treated as an X-mod.
 */
#include "gameplay/speed_mods.hpp"

#include <cstdio>

#include "core/system.hpp"

namespace qlv {

std::string SpeedCommand(char speed_type, double speed) {
  char text[48];
  if (speed_type == 'C')
    std::snprintf(text, sizeof text, "mod,c%d", SaturatingInt(speed));
  else if (speed_type == 'M')
    std::snprintf(text, sizeof text, "mod,m%d", SaturatingInt(speed));
  else
    std::snprintf(text, sizeof text, "mod,%.2fx", speed);
  return text;
}

void ApplySpeed(System& sys, PlayerNumber pn, char speed_type, double speed,
                std::initializer_list<ModsLevel> levels) {
  for (ModsLevel level : levels) {
    // The whole set is read, changed and written back, so the level's other options stay as they
    // were.
    PlayerOptions o = sys.svc.options.player_options(pn, level);
    o.speed_type = speed_type;
    o.speed = speed;
    sys.svc.options.set_player_options(pn, level, o);
  }
}

std::optional<double> SteppedSpeed(char speed_type, double speed, bool up) {
  const bool x = speed_type != 'C' && speed_type != 'M';
  const double step = x ? 0.25 : 10, limit = x ? 10 : 2000;
  // Steps of a quarter land on sums a double holds exactly; the margin only spares a speed
  // that came from text.
  constexpr double kMargin = 1e-9;
  if (up) {
    const double next = speed + step;
    if (next > limit + kMargin) return std::nullopt;
    return next;
  }
  const double next = speed - step;
  // From 0.25 a step down would land on 0, so it is refused.
  if (next <= kMargin) return std::nullopt;
  return next;
}

}  // namespace qlv
