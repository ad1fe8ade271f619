#pragma once
// The layers the player options screen ("ScreenPlayerOptions") adds around the engine's option
// rows:
// - page 1's overlay, the frame "Overlay" at the screen's centre x and y 0: the hidden preview
//   objects, the common layer, then each human player's speed logic and speed text; it comes
//   fully opaque and queues "Capture" each time the screen comes on, and fades over 0.2 s as
//   the screen goes off;
// - the common layer ("ScreenPlayerOptions common", the whole overlay of the later pages): the
//   tint of the focused rows' titles (player 2's colour over player 1's; a pulse between the
//   two while both players are on one row), the money-match piece and the play-link watcher;
// - the decorations: the menus' header and footer, with the speed texts over the header;
// - the underlay: the glass fitted around the rows and the explanation's panel at the foot;
// - the out transition: to a song, 0.55 s with a black coming over the screen; otherwise the
//   screen's plain fade.
// As the screen begins the rows are placed by the option lists' layout.

#include <memory>

#include "scene/frame.hpp"

namespace qlv {
class System;
}

namespace qlv::PlayerOptionsScreen {

std::unique_ptr<scene::Frame> Overlay(System& sys);
std::unique_ptr<scene::Frame> Common(System& sys);
std::unique_ptr<scene::Frame> Underlay(System& sys);
// The menus' header and footer, and the speed texts drawn over the header.
std::unique_ptr<scene::Frame> Decorations(System& sys);
std::unique_ptr<scene::Frame> Out(System& sys);

// The attack menu's underlay: a full black under the pages' underlay.
std::unique_ptr<scene::Frame> AttackMenuUnderlay(System& sys);

// The layers, the row graphics and the rows' placement of every page (load steps).
void InstallPlayerOptionsScreen(System& sys);
// "Branch.PlayerOptionsCodes", the pages' codes: "LinkBack" while a play link's song is ready,
// else none (a load step).
void DefineOptionsCodes(System& sys);

}  // namespace qlv::PlayerOptionsScreen
