#pragma once
// Results pane 8: while this device plays together with others, the standings of the song just
// played (every player of the session, at most sixteen, this device's marked, the winner in
// gold), with the live scoreboard standing in until every device has finished.

#include <string>
#include <utility>
#include <vector>

#include "platform/multiplayer.hpp"

namespace qlv {
struct ResultsContext;
}

namespace qlv::Results {

inline constexpr std::size_t kMostStandings = 16;

// Rows' height and text size for that many rows: 20 and 0.9 up to nine, else 180 / count and
// its share of 22.
struct StandingRows {
  double height = 20, zoom = 0.9;
};
StandingRows StandingRowsFor(std::size_t count);

// A player's slot on their device as text: "P1", "P2".
std::string SlotText(int slot);

// A standing's name and suffix: its name when not empty, else its device and a space followed
// by its slot (the stock `MultiplayerPlayerName`).
std::pair<std::string, std::string> MultiplayerPlayerName(const MultiplayerStanding& entry);

// The board: the final standings when there are any, else the live ones; whether final.
std::pair<std::vector<MultiplayerStanding>, bool> StandingsBoard(const Multiplayer& session);

void DefineStandingsPane(const ResultsContext& cx);

}  // namespace qlv::Results
