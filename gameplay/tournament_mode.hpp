#pragma once
// The tournament's rule against constant speeds: on a song whose title says "no cmod", a player
// on a C-mod plays the same number as an M-mod. The player's own choice of speed kind stays C.

#include <memory>

#include "platform/songs.hpp"
#include "platform/types.hpp"
#include "scene/frame.hpp"

namespace qlv {

class System;

// Whether the song's full title as shown, or its transliterated full title, contains "no cmod"
// in any case.
bool SaysNoCmod(const Song& song);

// The player's tournament piece, built only with the theme preferences EnableTournamentMode
// and EnforceNoCmod on (null otherwise). At the screen's start it switches a C-mod player to
// the M-mod on a "no cmod" song: at the stage level on the edit options screen, else at the
// preferred level.
std::unique_ptr<scene::Frame> TournamentMode(System& sys, PlayerNumber pn);

}  // namespace qlv
