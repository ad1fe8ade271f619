/*
 * Asks the online account's functions for a player's story, with empty values as the fallback, and
 * matches messages to players.
 */
#include "results/song_lines.hpp"

#include "results/context.hpp"
#include "results/later_subsystems.hpp"

namespace qlv::Results {

std::vector<std::string> SongLines(const ResultsContext& cx, PlayerNumber pn) {
  return cx.functions.call_or(fn::Account::SongLines, std::vector<std::string>(), pn);
}

std::string SongSummary(const ResultsContext& cx, PlayerNumber pn) {
  return cx.functions.call_or(fn::Account::SongSummary, std::string(), pn);
}

bool MessageForPlayer(const Value& params, PlayerNumber pn) {
  const std::string named = params.get("Player").to_plain_text();
  // The short form "P1" matches once "PlayerNumber_" is put before it.
  return named == EngineName(pn) || "PlayerNumber_" + named == EngineName(pn);
}

}  // namespace qlv::Results
