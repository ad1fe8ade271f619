/*
 * Does the arithmetic on a player's scroll speed and turns the results into text. A small table
 * gives each kind its step and upper end, which the numeric functions use to wrap, round and
 * clamp. The functions for a player look the stored letter up in that table, pass the numbers to
 * the pure functions and keep their results in ActiveModifiers.
 */
#include "players/speed.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/display_bpm.hpp"
#include "core/state_table.hpp"
#include "core/system.hpp"
#include "platform/value.hpp"

namespace qlv {

namespace {

constexpr std::array<SpeedKind, 3> kKinds{SpeedKind{'X', 0.05, 20}, SpeedKind{'C', 5, 2000},
                                          SpeedKind{'M', 5, 2000}};

double OnGrid(double v, double step) {
  return step * std::floor(v / step + 0.5);
}

std::string Format0(double v) {
  return FormatPrintf("%.0f", {Value(v)});
}

}  // namespace

std::optional<SpeedKind> FindSpeedKind(std::string_view letter) {
  for (const SpeedKind& k : kKinds)
    if (letter.size() == 1 && letter[0] == k.letter) return k;
  return std::nullopt;
}

double StepSpeed(const SpeedKind& kind, double speed, int direction) {
  // Taking one step off makes the range start at zero, so a remainder by floor wraps both ways.
  // For C, 2000 stepped right gives 2000, then 0, then 5; 5 stepped left gives -5, then 1995, then
  // 2000.
  const double shifted = (speed + kind.step * direction) - kind.step;
  const double wrapped = shifted - kind.upper * std::floor(shifted / kind.upper);
  return OnGrid(wrapped + kind.step, kind.step);
}

double ConvertSpeed(const SpeedKind& from, const SpeedKind& to, double speed, double highest_bpm) {
  double v = speed;
  // At 175 BPM, X 1.5 gives 262.5, which rounds up to C 265.
  if (from.letter == 'X')
    v = std::floor(speed * highest_bpm / to.step + 0.5) * to.step;
  else if (to.letter == 'X')
    v = std::floor(speed / highest_bpm / to.step + 0.5) * to.step;
  // A zero BPM can give infinity or NaN; clamp would not turn NaN into a number.
  if (!std::isfinite(v)) v = to.step;
  return OnGrid(std::clamp(v, to.step, to.upper), to.step);
}

bool SpeedInRange(const SpeedKind& kind, double speed) {
  // The tolerance is there because most multiples of 0.05 have no exact binary form.
  return std::isfinite(speed) && speed >= kind.step - 1e-9 && speed <= kind.upper + 1e-9;
}

std::string SpeedText(const SpeedKind& kind, double speed) {
  if (kind.letter == 'X') return FormatPrintf("%.2f", {Value(speed)}) + "x";
  std::string text(1, kind.letter);
  text += Format0(speed);
  return text;
}

std::string ScrollSpeedText(const SpeedKind& kind, double speed, double low_bpm, double high_bpm) {
  double low = speed, high = speed;
  if (kind.letter == 'X') {
    low = low_bpm * speed;
    high = high_bpm * speed;
  } else if (kind.letter == 'M') {
    // M600 on a chart of 90 to 180 BPM reads 300-600.
    low = high_bpm > 0 ? low_bpm * speed / high_bpm : speed;
  }
  const std::string a = Format0(low), b = Format0(high);
  return a == b ? a : a + "-" + b;
}

void ChangeSpeedMod(System& sys, PlayerNumber pn, int direction) {
  ActiveModifiers& mods = sys.player(pn).ActiveModifiers;
  const auto kind = FindSpeedKind(mods.SpeedModType);
  if (!kind) return;
  mods.SpeedMod = StepSpeed(*kind, mods.SpeedMod, direction);
}

void SetSpeedModType(System& sys, PlayerNumber pn, const std::string& letter) {
  ActiveModifiers& mods = sys.player(pn).ActiveModifiers;
  const auto to = FindSpeedKind(letter);
  const auto from = FindSpeedKind(mods.SpeedModType);
  if (!to || (from && from->letter == to->letter)) return;
  if (from) {
    // Without a usable BPM the number stays if the new kind can hold it, else it is clamped: C450
    // becomes X 20.
    if (const auto bpms = GetDisplayBPMs(sys, pn); bpms && (*bpms)[1] > 0)
      mods.SpeedMod = ConvertSpeed(*from, *to, mods.SpeedMod, (*bpms)[1]);
    else if (!SpeedInRange(*to, mods.SpeedMod))
      mods.SpeedMod = std::clamp(mods.SpeedMod, to->step, to->upper);
  }
  mods.SpeedModType = letter;
}

std::string CalculateScrollSpeed(const System& sys, PlayerNumber pn) {
  const ActiveModifiers& mods = sys.player(pn).ActiveModifiers;
  const auto kind = FindSpeedKind(mods.SpeedModType);
  const auto bpms = GetDisplayBPMs(sys, pn);
  if (!kind || !bpms) return "";
  return ScrollSpeedText(*kind, mods.SpeedMod, (*bpms)[0], (*bpms)[1]);
}

}  // namespace qlv
