#pragma once
// Where a player's last song went, in words: the lines of the online result pane and the
// one-line story of the results' footer.

#include <string>
#include <vector>

#include "platform/types.hpp"
#include "platform/value.hpp"

namespace qlv {
struct ResultsContext;
}

namespace qlv::Results {

// The lines, and the same story on one line, as the online account words them
// (fn::Account::SongLines, fn::Account::SongSummary); nothing without it.
std::vector<std::string> SongLines(const ResultsContext& cx, PlayerNumber pn);
std::string SongSummary(const ResultsContext& cx, PlayerNumber pn);

// Whether a message's {Player} ("PlayerNumber_P1" or "P1") names this player.
bool MessageForPlayer(const Value& params, PlayerNumber pn);

}  // namespace qlv::Results
