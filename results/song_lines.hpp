#pragma once
// Where a player's last song went, in words, from the online-service client's record of it:
// the lines of the online result pane and the one-line story of the results' footer.

#include <string>
#include <vector>

#include "platform/types.hpp"
#include "platform/value.hpp"

namespace qlv {
struct ResultsContext;
}

namespace qlv::Results {

// The lines: the product's service (sending, the rank on the chart, saved, a personal best, not
// saved), the replay's address without its scheme, the outside score service (sending, its rank,
// a new best). None for an empty record.
std::vector<std::string> SongLinesOf(const Value& last_song);
// The same story in short parts joined by " · "; empty for an empty record.
std::string SongSummaryOf(const Value& last_song);

// The client's record of the player's last song read into them; nothing without the client.
std::vector<std::string> SongLines(const ResultsContext& cx, PlayerNumber pn);
std::string SongSummary(const ResultsContext& cx, PlayerNumber pn);

// Whether a message's {Player} ("PlayerNumber_P1" or "P1") names this player.
bool MessageForPlayer(const Value& params, PlayerNumber pn);

}  // namespace qlv::Results
