#pragma once
// Each player's judgment graphic: one frame of the player's judgment sheet (a row per result, a
// left and a right column for early and late where the sheet has them, a row of its own for a
// Fantastic outside the W0 window where the sheet has one) that pops in, holds and shrinks away,
// tilted by the offset when the player asks for it.

#include <memory>
#include <optional>
#include <string>

#include "platform/color.hpp"
#include "platform/judgment.hpp"
#include "scene/frame.hpp"

namespace qlv {

class System;

// The frame of the sheet for a result: frames is the sheet's frame count (6, 7, 12 or 14; any
// other reads as 6), white whether a W1 shows the white row. Nothing for a result without a
// row. A frame the sheet lacks is its last.
std::optional<int> JudgmentFrame(int frames, TapResult result, bool early, bool white);
// Degrees of tilt for an offset: min(|offset|, 0.050) x 300 x the multiplier, negative early.
double JudgmentTilt(double offset, double multiplier);

// The sheet the player's option names when the folder holds it, else the list's first ("None"
// when there is none).
std::string ChosenJudgmentSheet(const System& sys, PlayerNumber pn);

// The hold result sheet the player's option names when the folder holds it, else the default
// family's when installed, else the folder's first; nothing when the folder holds none.
std::optional<std::string> ChosenHoldJudgment(const System& sys, PlayerNumber pn);

// "HoldJudgment label 1x2" for one player: the top frame for a hold held to its end, the bottom
// one for a hold let go, shown for each of the player's hold results.
std::unique_ptr<scene::Frame> HoldJudgmentLabel(System& sys, PlayerNumber pn);

// Asks the player's note field for a column's hit explosion (column from 1); nothing when the
// player's frame or its note field is not there.
void AskExplosion(System& sys, PlayerNumber pn, int column, TapResult result, bool bright);

// In the routine style (two players sharing one note field) the players' sprites stand apart:
// player 1's 10 units lower and blue, player 2's 60 lower and red. Nothing in other styles.
struct RoutineJudgmentLook {
  double lower = 0;
  Color tint;
};
std::optional<RoutineJudgmentLook> RoutineJudgment(const System& sys, PlayerNumber pn);

// "Player judgment" for one player. It also asks the note field for a bright W1 explosion on
// each column of a white Fantastic (with a sheet that shows them apart, or with none) and for
// the dim explosion of an early hit.
std::unique_ptr<scene::Frame> PlayerJudgment(System& sys, PlayerNumber pn);

}  // namespace qlv
