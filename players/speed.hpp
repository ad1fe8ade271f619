#pragma once
// Speed modifiers: the three kinds with their steps and ranges, a step left or right, a change
// of kind through the chart's highest display BPM, and the texts players see.
//
//   kind  meaning                                   step  range
//   X     a multiplier of the chart's BPM           0.05  0.05 to 20
//   C     a constant scroll speed in BPM            5     5 to 2000
//   M     the speed of the chart's highest BPM      5     5 to 2000

#include <optional>
#include <string>

#include "platform/types.hpp"

namespace qlv {

class System;

struct SpeedKind {
  char letter;
  double step;
  double upper;  // the lowest value is one step
};
// The kind of that letter; nothing for another letter.
std::optional<SpeedKind> FindSpeedKind(std::string_view letter);

// One step left (-1) or right (+1), wrapping from the lowest value to the upper end and back.
double StepSpeed(const SpeedKind& kind, double speed, int direction);
// The speed in another kind, given the chart's highest display BPM at the music rate: X to C
// or M multiplies, C or M to X divides, C and M keep the number; held within the new kind's
// range, on its grid of steps.
double ConvertSpeed(const SpeedKind& from, const SpeedKind& to, double speed, double highest_bpm);
// Whether a speed is one the kind can hold: a finite number within its range.
bool SpeedInRange(const SpeedKind& kind, double speed);

// The speed row's text: "1.50x", "C450", "M600".
std::string SpeedText(const SpeedKind& kind, double speed);
// The scroll speed seen, from the chart's display BPMs at the rate: "X180-270" style texts
// without the letter ("180-270"; one number when low and high agree).
std::string ScrollSpeedText(const SpeedKind& kind, double speed, double low_bpm, double high_bpm);

// For a player: `ChangeSpeedMod` steps the stored speed; `SetSpeedModType` changes the kind
// (through the player's chart's highest display BPM; the number stays when the chart has none);
// `CalculateScrollSpeed` is the scroll speed text of the player's chart, empty without one.
void ChangeSpeedMod(System& sys, PlayerNumber pn, int direction);
void SetSpeedModType(System& sys, PlayerNumber pn, const std::string& kind);
std::string CalculateScrollSpeed(const System& sys, PlayerNumber pn);

}  // namespace qlv
