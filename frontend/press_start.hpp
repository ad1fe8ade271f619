#pragma once
// The title picture over the shared menu stage: the big logo, the prompt pulsing with the music,
// the tagline, and at home a bottom line with the online state and the version. One underlay
// draws it for PRESS START at home and, in its arcade form, for the attract and join screens.
//
// After a complete intro (`IntroLanded` of QLV) everything is in place at once, since the intro
// ended on this very picture; back from the title menu the logo is already here; otherwise each
// part comes in by itself. On Start at home the logo glides up into the title menu's header.

#include <memory>
#include <string>

namespace qlv {
class System;
namespace scene {
class Frame;
}
}  // namespace qlv

namespace qlv::PressStart {

// How the picture comes in.
enum class Arrival {
  Landed,     // after a complete intro: everything at once
  Returning,  // back from the title menu: the logo in place, the words after 0.05 s
  Fresh,      // any other way: the logo over 0.7 s, the words after 0.35 s
};
Arrival ArrivalNow(System& sys);

// The version line: the product's brand, or the engine's family, and the engine's version.
std::string VersionLine(const System& sys);

// The underlay: the home form, or the arcade form (no bottom line; the words ask for credits
// while a paying machine has none).
std::unique_ptr<scene::Frame> Underlay(System& sys, bool arcade);

// Hangs the underlay on "ScreenPressStart" (home), "ScreenLogo" and "ScreenTitleJoin" (arcade),
// and PRESS START's leaving layer that hands the logo over to the title menu. A load step of the
// front end's, run once.
void InstallPressStart(System& sys);

}  // namespace qlv::PressStart
