#pragma once
// The scenario commands of money matches. The players here act through the money-match model,
// as the game's own screens would; the local test service plays the rest, as the approval page,
// the ledger and the service's own clocks would. A match is named by its number N, the Nth
// match the service made in this run (1 first).
//   money challenge FROM TO local|online [STAKE]   the player here FROM challenges TO (the
//                                                  stake in minor units, 100 when not given)
//   money accept|decline|withdraw|forfeit USER N    the player here USER answers match N
//   service friends A B                             two accounts become friends
//   service balance USER MINOR                      USER's balance, in minor units of USD
//   service stake N USER                            USER approves their stake of match N
//   service live N                                  the open match N goes live
//   service settle N WINNER                         the live match N is decided for WINNER
//   service cancel N OUTCOME                        match N is called off ("draw", "expired", ...)
//   service finish N                                match N's money has moved: paid out or back
//   restart                                         the game closes and starts again on the same
//                                                   save folder, the service going on

#include <optional>
#include <string>
#include <vector>

namespace qlv::app {

struct Command;
class Session;

// The commands' names and a check of their words ("" when they stand).
bool IsMoneyMatchCommand(const std::string& name);
std::string MoneyMatchCommandProblem(const std::string& name, const std::vector<std::string>& args);
// Runs one command (the model's requests answered before it returns); the failed
// expectation's text, or nothing.
std::optional<std::string> RunMoneyMatchCommand(const Command& c, Session& session);

}  // namespace qlv::app
