#pragma once
// The screens on which players choose how to play, each a fan of mode cards on the engine's
// choice screen: the play-mode cards ("ScreenSelectPlayMode2": Dance, ITL, Battle, Marathon,
// Survival, Workout, Tutorial), Battle's opponent ("ScreenSelectBattle": Computer or Player),
// and the game-mode cards ("ScreenSelectPlayMode" and its twin under the easter-egg style,
// "ScreenSelectPlayModeZavur"). They share the title and hint line, the refusal of a choice that
// cannot be played (the invalid sound and "QLVModeRefused", on which the focused card shakes)
// and the ways of leaving.

#include <string>
#include "modes/context.hpp"

namespace qlv::ModeScreens {

// The title's string key of section "QLVScreens" for a screen.
std::string TitleKey(const std::string& screen);

void InstallChoiceScreens(const ModesContext& cx);

}  // namespace qlv::ModeScreens
