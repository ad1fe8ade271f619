#pragma once
// Small per-player pieces of the gameplay screen: the modifier list over the notes as a song
// starts, the danger flash over the player's half of the screen, the background filter behind
// the notes (with its full-combo flash at the end) and the "nice" picture.

#include <memory>
#include <optional>
#include <string>

#include "platform/gameplay.hpp"
#include "platform/types.hpp"
#include "scene/frame.hpp"

namespace qlv {

class System;

// The danger flash's looks, and which a health change plays: `remembered` is the state kept
// (danger or alive) and changes with it.
enum class DangerLook { Danger, Dead, OutOfDanger, Hide };
std::optional<DangerLook> DangerLookFor(HealthState state, bool hide_danger, bool& in_danger);

// Whether a song's end earns the "nice" picture: a combo of 69 (none with HideCombo), or a
// percent text (its "%" dropped) holding "69".
bool NiceEnding(std::optional<int> combo, const std::string& percent_text);

// The full-combo colour's judgment (1 to w): the first i for which the play is a full combo
// of Wi or better; nothing without one.
std::optional<int> FullComboGrade(const std::array<bool, 4>& full_combo_w, int w);

class PlayerFlashes {
 public:
  // The modifier list ("DisplayMods"), the last aid of the note-field aids frame; nothing in
  // the "Casual" game mode.
  static std::unique_ptr<scene::Frame> ModifierList(System& sys, PlayerNumber pn);
  // "Danger<P1|P2>"; nothing in the "Casual" game mode or with the player's fail setting off.
  static std::unique_ptr<scene::Frame> Danger(System& sys, PlayerNumber pn);
  // The practice screen's "BackgroundFilter<P1|P2>"; nothing with the filter "Off", and in the
  // routine style for every player but the master player.
  static std::unique_ptr<scene::Frame> BackgroundFilter(System& sys, PlayerNumber pn);
  // "Nice<P1|P2>"; nothing while the theme preference "nice" is 0.
  static std::unique_ptr<scene::Frame> Nice(System& sys, PlayerNumber pn);
};

}  // namespace qlv
