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

// The routes of the demo rankings, added to the service (they replace any of the same paths).
void ServeDemoRankings(LocalService& service);

// A board of `players` players, 100 a page, without anyone of the demo accounts on it, served at
// "leaderboards/global" (the benchmark's board), with the catalog of that one board.
void ServeBigBoard(LocalService& service, int players);

}  // namespace qlv::tests
