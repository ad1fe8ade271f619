#pragma once
// Late join: a second player joins a game already going. Start on the free side during a song
// signs that side up for the next song (the gameplay notice says so); the side joins as song
// selection comes up. Each player keeps a set of their own (the engine counts stages left per
// player): a player whose set is over while another's goes on gets the summary, is saved and
// leaves, and the others play on. `QLV.LateJoin`'s rules, asked by the screen flow after a
// stage and by song selection.

#include <memory>
#include <vector>

#include "modes/context.hpp"
#include "platform/types.hpp"
#include "scene/frame.hpp"

namespace qlv::LateJoin {

// The most stages any joined player has left: the engine's count where it has one, else the
// theme's single count.
int MostStagesLeft(const ModesContext& cx);
// Whether the side may sign up for the next song now.
bool CanJoinNextSong(const ModesContext& cx, PlayerNumber side);
// Signs the side up when it may; false, and nothing changes, otherwise.
bool Request(const ModesContext& cx, PlayerNumber side);
bool Waiting(const ModesContext& cx, PlayerNumber side);
// Song selection, a frame after it comes on: the waiting sides join (player 1 first); a side
// whose join the engine refuses waits no more.
void JoinWaiting(const ModesContext& cx);
// The game ends: nobody waits.
void Forget(const ModesContext& cx);
// The joined players whose own set is over while another's goes on; none in event mode or once
// the whole set is over.
std::vector<PlayerNumber> Finished(const ModesContext& cx);
// After the summary's profile save: the finished players leave and the theme's count follows
// the master player's; false when nobody's set goes on.
bool LetFinishedGo(const ModesContext& cx);

// The gameplay overlay's notice of a side that asked to join.
std::unique_ptr<scene::Frame> Notice(const ModesContext& cx);

// Defines the late-join rules over the stock ones.
void DefineLateJoin(const ModesContext& cx);

}  // namespace qlv::LateJoin
