#pragma once
// The chrome that frames a menu screen: the header bar across the top with the screen's title,
// the footer bar along the bottom, the menu background (the shared stage) and the decorations
// that place the two bars, plus the empty piece and the kb7 game's logo.
//
// Menu screens fall back on "ScreenWithMenuElements" in the screen configuration and so take its
// background and decorations unless they have their own. The decorations load the graphics
// "Header" and "Footer" for the screen being built (its own, else those of the screens it falls
// back on: the header bar and the footer bar) and place them by the screen's settings HeaderX,
// HeaderY, HeaderOnCommand, HeaderOffCommand and the same for Footer.

#include <functional>
#include <memory>
#include <string>

#include "look/look.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"

namespace qlv::Look {

inline constexpr const char* kMenuScreen = "ScreenWithMenuElements";
inline constexpr double kHeaderHeight = 34, kFooterHeight = 32;

// ---- Graphics by name

// Builds one graphic's tree for the screen being built.
using GraphicFactory = std::function<std::unique_ptr<scene::Actor>(System& sys)>;

// The product's graphics by name ("_header", "ScreenWithMenuElements Header"), one registry per
// system; a name defined again takes the new factory.
void DefineGraphic(System& sys, const std::string& name, GraphicFactory factory);
// The graphic "<screen> <element>", else that of the screen it falls back on, and so on; then
// the graphic named `element` itself. Null when none is defined.
std::unique_ptr<scene::Actor> LoadGraphic(System& sys, const std::string& screen,
                                          const std::string& element);

// ---- The pieces

// The header bar's title starts here: clear of the touch Back button on a touch-first landscape
// screen (62), else 14.
double HeaderTextLeft(const System& sys);
// A screen's "HeaderText" language string in capitals; empty when it has none.
std::string ScreenHeaderText(const System& sys, const std::string& screen);

// The header bar (`_header`): the frame "Header" laid out from the screen's top left: the bar,
// its line and flare, and "HeaderText". It answers "SetHeaderText" {Text} and
// "ResetHeaderText", and is hidden for good on the operator's display test patterns.
scene::Frame HeaderBar(System& sys);

// The footer bar's colour as it is built, by visual style.
Color FooterColor(const System& sys);
// Its colour once the top screen is `screen`, from `now`.
Color FooterColorOn(const System& sys, const std::string& screen, Color now);
// The footer bar (`_footer`): the rectangle "Footer", W x 32 below its origin, draw order 90.
scene::Quad FooterBar(System& sys);

// The empty piece (`_nothing`): draws nothing, costs no draw.
scene::Frame Nothing();

// The kb7 game's logo (`_logos/kb7`): the picture "kb7.png" ("Logo") with the current visual
// style's colour-screen icon in each of its seven slots, tinted with wheel colours. As it is
// made it takes the width on screen of its sibling "Tessaline Text".
scene::Frame Kb7Logo(System& sys);

// The menu background (layer "ScreenWithMenuElements background"): under rainbow mode a white
// rectangle over the screen, then the shared stage.
std::unique_ptr<scene::Frame> MenuBackground(System& sys);
// The menu decorations (layer "ScreenWithMenuElements decorations"): "Header" and "Footer"
// loaded and placed for the top screen.
std::unique_ptr<scene::Frame> MenuDecorations(System& sys);

// Defines the graphics and hangs the two layers on ScreenWithMenuElements (a load step).
void InstallScreenChrome(System& sys);

}  // namespace qlv::Look
