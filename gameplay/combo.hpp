#pragma once
// Each player's combo counter: the steps hit in a row (or notes missed in a row) in the player's
// combo font once the count reaches the screen configuration's `ShowComboAt`, shifting between
// two colours while the play is still a full combo, with a burst at every hundred and a bigger
// one at every thousand.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/color.hpp"
#include "platform/types.hpp"
#include "platform/value.hpp"
#include "scene/frame.hpp"

namespace qlv {

class System;

struct ComboLook {
  bool shift = false;  // the two-colour shift runs
  Color color1, color2;
};
// The colours for a combo command's parameters: the best full-combo flag present, else plain
// white (the routine's colour for the player) for a combo, plain red for misses.
ComboLook ComboColors(const Value& params, std::optional<Color> routine_white = std::nullopt);
// The number shown: the combo, else the miss count; lower-case hexadecimal for "Source Code".
std::optional<std::string> ComboText(const Value& params, const std::string& font);

// The colour step of the font "Darid (Cursed)": the rainbow while nothing worse than W3 came,
// else plain white for a combo (back to its zoom), else red and growing for misses.
enum class CursedStep { None, Rainbow, Plain, Growing };
CursedStep CursedComboStep(const Value& params);

// The player's font when it is one of the installed ones, else the first installed one;
// nothing when none is installed.
std::optional<std::string> ChosenComboFont(const System& sys, PlayerNumber pn);

// A picture of the visual style in force ("_VisualStyles/<style>/<name>").
std::string VisualStyleArt(const System& sys, const std::string& name);

// "Player combo" for one player.
std::unique_ptr<scene::Frame> PlayerCombo(System& sys, PlayerNumber pn);

}  // namespace qlv
