#pragma once
// A small world of rankings the local test service can serve, for the rankings screen's tests,
// its benchmark and the scenarios' pictures: two boards (Level, every game, with anna at rank 150
// of 250 and her rival bo just above her; EX, each game apart with pads, 3 players), one ranked
// official pack ("demo", the pack of the demo songs' folder, 2 players), anna's area, bo as
// anna's rival, and a head-to-head of the two over three shared charts.

#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/local_service.hpp"

namespace qlv::tests {

// The demo rankings, set up in the service's rankings (tests/support/rankings_service.hpp).
void ServeDemoRankings(LocalService& service);

// A catalog of one board, Level, of `players` made-up players (the benchmark's board).
void ServeBigBoard(LocalService& service, int players);

}  // namespace qlv::tests
