#pragma once
// Small pieces of the standard song selection: the keeper of the menu timer's seconds and the
// wheel's lock, the automatic style, the wheel's settle pulse and difficulty sounds, the rows
// of the wheel cascading in, the neon frame behind the song's details, and the touch button
// that opens the wheel's menu.

#include <memory>
#include <optional>
#include <string>

namespace qlv {

class System;
namespace scene {
class Frame;
}

// The sound level of a difficulty: Beginner 1 to Edit 6; nothing for another.
std::optional<int> DifficultySoundLevel(const std::string& difficulty);

// Keeps `TL.Global.MenuTimer.ScreenSelectMusic` (with the menu timer on) and the wheel's lock
// every frame until "ShowPressStartForOptions", while song selection is the top screen.
std::unique_ptr<scene::Frame> PreserveMenuTimer(System& sys);
// With the screen configuration's AutoSetStyle on: the style back to single or versus, each
// player's chart kept.
std::unique_ptr<scene::Frame> AutoSetStyle(System& sys);
// The wheel's settle pulse 0.25 s after the last song change, a sound per difficulty picked.
std::unique_ptr<scene::Frame> SongSelectSounds(System& sys);
// The wheel's visible rows growing out of their middle lines as the screen opens.
std::unique_ptr<scene::Frame> MusicWheelAnimation(System& sys);
// The glowing glass behind the info column's details (in the column's units).
std::unique_ptr<scene::Frame> InfoFramePanel(System& sys);
// The button that opens the wheel's menu by a tap; null where nothing taps or clicks.
std::unique_ptr<scene::Frame> MenuButton(System& sys);

}  // namespace qlv
