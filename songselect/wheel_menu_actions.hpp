#pragma once
// What each button of the wheel menu does when it is chosen: sorts, playlists and favourites
// as the wheel's preferred sort, styles and play modes (song selection rebuilt), the tools
// opened over the screen, and the screens the menu goes on to with the values they read.

#include <string>

#include "core/overridable.hpp"
#include "core/screen_names.hpp"
#include "platform/types.hpp"
#include "songselect/wheel_menu.hpp"

namespace qlv {

class System;
namespace scene {
class Actor;
}

// The screen's own song loading: "ScreenReloadSongsSSM" reads the songs again.
inline constexpr const char* kReloadSongsScreen = kScreenReloadSongsSSM;

// Chooses the button for the player; `menu` is the overlay's "SortMenu".
void ChooseMenuItem(System& sys, scene::Actor& menu, const SortMenuFocus& focus,
                    PlayerNumber player);

// The new style of a ChangeStyle entry in the current game, with the players there are.
std::string NewStyleName(const std::string& entry, const std::string& game, int humans);

}  // namespace qlv
