#pragma once
// Small pieces of the standard song selection: the keeper of the menu timer's seconds and the
// wheel's lock, the automatic style, the difficulty the wheel follows, the browser build's
// preview of songs not downloaded yet, the wheel's settle pulse and difficulty sounds, the rows
// of the wheel cascading in, the neon frame behind the song's details, and the touch button
// that opens the wheel's menu.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/overridable.hpp"

namespace qlv {

class System;
namespace scene {
class Frame;
}

struct Song;

namespace fn::RemoteSongs {
// The library's fetch of the music of a song listed but not downloaded yet: done(true) once the
// music is in the song's folder (the song reloaded from it), done(false) when it cannot come.
// Without the library nothing is fetched: done(false).
inline constexpr Overridable<void(const Song& song, std::function<void(bool)> done)> FetchMusic{
    "QLV.RemoteSongs.FetchMusic"};
}  // namespace fn::RemoteSongs

// The sound level of a difficulty: Beginner 1 to Edit 6; nothing for another.
std::optional<int> DifficultySoundLevel(const std::string& difficulty);

// Keeps `TL.Global.MenuTimer.ScreenSelectMusic` (with the menu timer on) and the wheel's lock
// every frame until "ShowPressStartForOptions", while song selection is the top screen.
std::unique_ptr<scene::Frame> PreserveMenuTimer(System& sys);
// With the screen configuration's AutoSetStyle on: the style back to single or versus, each
// player's chart kept.
std::unique_ptr<scene::Frame> AutoSetStyle(System& sys);
// Each joined player's second preferred difficulty taken away as the piece is built, and the
// joining player's on "PlayerJoined", where the engine keeps one: the wheel then follows the
// difficulty the player picked.
std::unique_ptr<scene::Frame> ChosenDifficulty(System& sys);
// In the browser build (platform "Web"): 0.6 s after the wheel rests on a song listed but not
// downloaded, its music is fetched (once at a time per song), and its preview plays when the
// music came while that song is still current on song selection. Empty elsewhere.
std::unique_ptr<scene::Frame> RemotePreview(System& sys);
// The wheel's settle pulse 0.25 s after the last song change, a sound per difficulty picked.
std::unique_ptr<scene::Frame> SongSelectSounds(System& sys);
// The wheel's rows that show a row of the list, as offsets from the chosen row: those within
// `above` and `below` that a list of `listed` rows fills (a short list shows each row once).
// Nothing for an empty list.
struct WheelSpan {
  int first = 0, last = 0;
  bool operator==(const WheelSpan&) const = default;
};
std::optional<WheelSpan> LitWheelRows(std::size_t listed, int above, int below);
// The wheel's shown rows growing out of their middle lines as the screen opens, one after
// another from the top: each is covered by two black halves that open away from its middle.
std::unique_ptr<scene::Frame> MusicWheelAnimation(System& sys);
// The glowing glass behind the info column's details (in the column's units).
std::unique_ptr<scene::Frame> InfoFramePanel(System& sys);
// The button that opens the wheel's menu by a tap; null where nothing taps or clicks.
std::unique_ptr<scene::Frame> MenuButton(System& sys);

}  // namespace qlv
