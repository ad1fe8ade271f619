#pragma once
// Song selection's overlay: the one layer over the engine's music wheel that holds every piece
// of the standard song selection in a fixed drawing order (the info column with its panes,
// chart details, difficulty grid, description and banner; the chart previews; the portrait
// search band; the workout hint). It restores the players' options as the screen is built,
// applies them when a player joins or a profile is set mid-screen, answers the favourites and
// escape codes, and rebuilds the screen when its columns depend on who plays.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/overridable.hpp"
#include "platform/types.hpp"
#include "scene/frame.hpp"

namespace qlv {

class System;

namespace fn {
namespace LateJoin {
// Every side that signed up during the last song joins now.
inline constexpr Overridable<void()> JoinWaiting{"QLV.LateJoin.JoinWaiting"};
}  // namespace LateJoin
namespace ITL {
// The outside event's play mode and its rules; no definition means the mode is never on.
inline constexpr Overridable<bool()> ModeOn{"QLV.ITL.ModeOn"};
inline constexpr Overridable<void()> ShowSongs{"QLV.ITL.ShowSongs"};
inline constexpr Overridable<void(PlayerNumber)> ApplyRules{"QLV.ITL.ApplyRules"};
inline constexpr Overridable<std::optional<std::string>(PlayerNumber)> PlayerProblem{
    "QLV.ITL.PlayerProblem"};
}  // namespace ITL
}  // namespace fn

// The overlay of the song-selection screen of that name.
std::unique_ptr<scene::Frame> SongSelectOverlay(System& sys, const std::string& screen);

// Puts each human player's stored options back into the engine where they differ from its
// preferred ones, with the machine's default fail type.
void RestorePlayerModifiers(System& sys);

// Registers the overlay on the standard song selection and on course selection.
void InstallSongSelectOverlay(System& sys);

}  // namespace qlv
