#pragma once
// The first screen's compatibility checks: the engine build, the current game type and the
// chosen visual style. Each failing check puts its message on the system message strip and asks
// for the operator page where the cause can be put right.

#include <optional>
#include <string>

namespace qlv {

class System;

// The checks' messages: the engine build, the game type, the visual style's renderer.
std::string UnsupportedVersionMessage(const System& sys);
std::string UnsupportedGameMessage(const System& sys);
std::string VisualStyleMessage(const System& sys);
// Whether the chosen visual style can be drawn: only the one that needs render-to-texture
// cannot, where it is missing.
bool VisualStyleCanRender(const System& sys);

// Runs the three checks in order. Every failing check shows its message; the screen asked for
// by the last failing one is returned (nothing when every check passes). Switches no screen.
std::optional<std::string> RunStartupChecks(System& sys);

// Has the checks run as "ScreenInit" begins, switching at once to the screen they ask for. A
// listener on the screen manager: the front end's load steps install it once.
void InstallStartupChecks(System& sys);

}  // namespace qlv
