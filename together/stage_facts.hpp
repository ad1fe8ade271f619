#pragma once
// What the session graphics read of the session service's stage: whether this device controls
// it (`IsController` where the service offers it, else `IsLeader`, as a service without it
// leaves the start to the room's leader), the facts of the waiting text, and the live board.

#include <vector>

#include "together/standings_rows.hpp"

namespace qlv {
class Multiplayer;
struct MultiplayerStanding;
}  // namespace qlv

namespace qlv::together {

bool ControlsStage(const Multiplayer& session);

// The waiting text's facts from the stage; `money_room` when this game is in a money match's
// room (only the theme's form asks).
WaitingFacts WaitingFactsOf(const Multiplayer& session, bool money_room);

// The live scoreboard into `into`, its room kept from one call to the next.
void ReadScoreboard(const Multiplayer& session, std::vector<MultiplayerStanding>& into);

}  // namespace qlv::together
