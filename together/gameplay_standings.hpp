#pragma once
// "ScreenGameplay Multiplayer" in this theme's form: while a song is played together, the live
// standings of everyone in it in the room the notes leave (a box at most 270 wide under its
// heading, one row a player for the whole song, rows sliding to their new places as the order
// changes), and before the first beat a panel that says how many devices are ready and who the
// song waits for, then counts down to the first beat on the session's shared clock.
//
// The standings are drawn on the session's scoreboard, stage-start and state messages, and only
// then; the panel ticks every 0.05 s from the screen's On until the countdown has run out.
// Nothing shows outside a stage in a session.

#include <memory>

namespace qlv::scene {
class Frame;
}

namespace qlv::together {

struct TogetherContext;

std::unique_ptr<scene::Frame> GameplayStandings(const TogetherContext& cx);

}  // namespace qlv::together
