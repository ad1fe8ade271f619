#pragma once
// Song selection's header: the screen's name at the left, in the middle the stage about to be
// played or, in event mode, the session's clock, and at the right a small pad per side that
// lights for a joined player. The stage results' header is the same graphic.

#include <memory>
#include <string>

namespace qlv {

class System;
namespace scene {
class Actor;
class Frame;
}  // namespace scene

// The wording of the stage about to be played or just played: "<Stage> <n>", the "Final"
// string on a song's results when its cost ends the set, "Marathon" on a course's results.
std::string SSM_Header_StageText(System& sys);

// The session clock: "MM:SS" under an hour, "H:MM:SS" under ten hours, then "HH:MM:SS".
std::string SessionClockText(double seconds);

// The header graphic ("ScreenSelectMusic Header"): the generic header bar, the middle text and
// the pads. In event mode it sets the session clock's start.
std::unique_ptr<scene::Frame> SongSelectHeader(System& sys);

// The graphic the engine asks for while players play together on song selection
// ("ScreenSelectMusic Multiplayer"): nothing while this game is in an online match's room (the
// match's strip says whose pick it is), else the playing-together banner.
std::unique_ptr<scene::Actor> SongSelectMultiplayer(System& sys);

}  // namespace qlv
