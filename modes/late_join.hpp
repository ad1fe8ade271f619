#pragma once
// Late join: a second player joins a game already going. Start on the free side during a song
// signs that side up for the next song (the gameplay notice says so); the side joins as song
// selection comes up. Each player keeps a set of their own (the engine counts stages left per
// player): a player whose set is over while another's goes on gets the summary, is saved and
// leaves, and the others play on. `QLV.LateJoin`'s rules, asked by the screen flow after a
// stage and by song selection.

#include <memory>
#include <vector>

#include "platform/types.hpp"
#include "scene/frame.hpp"

namespace qlv {
class System;
}

namespace qlv::LateJoin {

// The most stages any joined player has left: the engine's count where it has one, else the
// theme's single count.
int MostStagesLeft(const System& sys);
// Whether the side may sign up for the next song now.
bool CanJoinNextSong(System& sys, PlayerNumber side);
// Signs the side up when it may; false, and nothing changes, otherwise.
bool Request(System& sys, PlayerNumber side);
bool Waiting(const System& sys, PlayerNumber side);
// Song selection, a frame after it comes on: the waiting sides join (player 1 first); a side
// whose join the engine refuses waits no more.
void JoinWaiting(System& sys);
// The game ends: nobody waits.
void Forget(System& sys);
// The joined players whose own set is over while another's goes on; none in event mode or once
// the whole set is over.
std::vector<PlayerNumber> Finished(const System& sys);
// After the summary's profile save: the finished players leave and the theme's count follows
// the master player's; false when nobody's set goes on.
bool LetFinishedGo(System& sys);

// The gameplay overlay's notice of a side that asked to join.
std::unique_ptr<scene::Frame> Notice(System& sys);

// Defines the late-join rules over the stock ones.
void DefineLateJoin(System& sys);

}  // namespace qlv::LateJoin
