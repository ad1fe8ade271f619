#pragma once
// The song flow of a session: what this device tells the room as its players choose, get ready
// for, play and leave a song played together. Song selection tells the room who plays here and,
// on the device that picks, where its wheel rests and the song chosen; a device that does not
// pick takes the room's song as it is chosen and cannot choose one of its own. The options and
// the gameplay screen say when this device is ready and loaded; gameplay sends its players' live
// scores four times a second (into kept records: nothing is made between sends) and, at its end,
// that this device finished, or, left early, that the song is off (the leader) or over for this
// device (any other, so the room's results are not held for it).

#include <string_view>
#include <vector>

#include "platform/multiplayer.hpp"

namespace qlv {
class Players;
struct PlayerStageStats;
struct Song;
}  // namespace qlv

namespace qlv::together {

struct TogetherContext;

// Seconds between two sends of the live scores.
inline constexpr double kScoresEvery = 0.25;

// This device's players as the room knows them: each joined human side, by its profile's name
// (empty without one) and its slot, P1 first.
std::vector<MultiplayerLobbyPlayer> SessionPlayers(const Players& players);

// The song the picker chooses for the room, at the shared music rate.
MultiplayerSongChoice SongChoiceOf(const Song& song, double rate);

// One player's live score from the stage's statistics, written over `into` in place.
void ScoreFrom(const PlayerStageStats& stats, double ex, MultiplayerScore& into);

// What a device tells the room as its gameplay ends.
enum class SongEnd {
  Finished,  // the song ran out (or every player failed): its last scores are final
  Aborted,   // the leader left early: the song is off for everyone
  LeftAlone  // another device left early: it is out of the song, which goes on without it
};
SongEnd SongEndOf(bool went_back, bool leader);

// Whether a screen the song selection leaves for is on the way to the song (the options, the
// stage's card, gameplay), rather than away from it.
bool HeadsToSong(std::string_view next_screen);

// The behaviours and listeners of the song flow.
void InstallSongFlow(const TogetherContext& cx);

}  // namespace qlv::together
