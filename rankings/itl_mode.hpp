#pragma once
// The outside event's play mode: a choice of the play-mode cards while the service has the
// event's mode on for a dance game, which plays only the event's songs and holds every player
// to what the event takes (the chart's own notes, every timing window, a rate of 1, a fail type
// that fails; a C-mod played as the M-mod of that speed on a chart that takes none, put back
// after the song). Players whose scores cannot reach the event are told why; nobody is stopped.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.hpp"

namespace qlv {
struct Song;
}

namespace qlv::rankings {
struct RankingsContext;
namespace itl {

// The environment key that holds the play mode, and the mode's value in it.
inline constexpr const char* kModeKey = "QLVMode";
inline constexpr const char* kModeName = "ITL";
// The preferred-songs list the wheel shows the event's songs from.
inline constexpr const char* kSongsList = "/Save/Quorlavine/ITLSongs.txt";

bool ModeOn(const RankingsContext& cx);
// The client is there, the service has "itl_mode" on and the game is dance.
bool ModeShown(const RankingsContext& cx);
// Group name → its songs, for every group of the event that has songs here.
std::map<std::string, std::vector<const Song*>> Songs(const RankingsContext& cx);
// "NeedsPacks" when no song of the event is here.
std::optional<std::string> ModeUnavailable(const RankingsContext& cx);
// The play-mode choice's game command: nowhere to go while the mode is unavailable.
std::string Choice(const RankingsContext& cx);
// The preferred-songs list written from the event's groups, as the preferred sort of the wheel.
void ShowSongs(const RankingsContext& cx);
void KeepNotes(const RankingsContext& cx, PlayerNumber pn);
// Everything the event takes: the notes, all five timing windows, a music rate of 1.
void ApplyRules(const RankingsContext& cx, PlayerNumber pn);
std::optional<double> PlayOnMMod(const RankingsContext& cx, PlayerNumber pn);
void RestoreSpeed(const RankingsContext& cx, PlayerNumber pn);
// On a No CMOD song: the player moved off a C-mod, in words ("NoCmod" with the speed).
std::optional<std::string> KeepSpeedForNoCmod(const RankingsContext& cx, PlayerNumber pn);
// Why the player's songs in the mode will not reach the event: no GrooveStats key, or the
// profile not set as a pad player's.
std::optional<std::string> PlayerProblem(const RankingsContext& cx, PlayerNumber pn);

// Defines the mode's calls of the play-mode cards, song selection, gameplay and the results.
void InstallMode(const RankingsContext& cx);

}  // namespace itl
}  // namespace qlv::rankings
