#pragma once
// The local test service's money matches: the API a game calls ("money-matches", its options
// and each match's actions) and the realtime news of every change, served through the local
// service's routes and sockets. The service moves its matches through all nine states: the
// game's requests challenge, accept, decline, withdraw and forfeit; a test plays the rest, as
// the approval page, the ledger and the service's own clocks would (`approve_stake`,
// `take_live`, `settle`, `cancel`, `finish`). Every change is pushed to both players' realtime
// sockets as "money_matches:match:update" with each one's own view. docs/local-service.md lists
// the endpoints.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qlv::tests {

class LocalService;

class MoneyMatchService {
 public:
  // A currency the options offer, with each player's balance in it.
  struct Currency {
    std::string code = "USD";
    std::string name = "US dollar";
    std::string symbol = "$";
    int scale = 2;
    std::int64_t min_stake_minor = 100;
    std::int64_t max_stake_minor = 2000;
  };

  explicit MoneyMatchService(LocalService& service);
  MoneyMatchService(const MoneyMatchService&) = delete;
  MoneyMatchService& operator=(const MoneyMatchService&) = delete;

  // ---- what the options answer offers (each call safe from any thread)
  void set_currency(Currency currency);
  void set_balance(const std::string& username, std::int64_t minor);
  // Two accounts become friends (each may challenge the other).
  void befriend(const std::string& a, const std::string& b);
  void set_clocks(std::optional<double> pick, std::optional<double> ready,
                  std::optional<double> rejoin);

  // ---- what the service does by itself, played by a test
  // The player approves their own stake, as the approval page would; with both approved the
  // match is "open". False when the match is not approving or the player is not in it.
  bool approve_stake(const std::string& id, const std::string& username);
  // The opponent accepts the challenge from their own device: "approving".
  bool accept(const std::string& id);
  // An open match goes live.
  bool take_live(const std::string& id);
  // A counted play of a live match's song: the score (hundredths of a percent) joins `played`
  // and the totals; online, once both players have a score of the current song, the room's
  // stage of it ends ("results") and the next song is the other player's pick.
  bool play(const std::string& id, const std::string& username, int song, double score);
  // The match's next play (of either player) is refused with that reason ("update_game",
  // "ranked_rules", ...), as the service's rules would.
  void refuse_next_play(const std::string& id, const std::string& reason);
  // An online match's room tells its games a stage phase ("selected", "started", "aborted",
  // "results") of the song chosen; false for no such match.
  bool room_stage(const std::string& id, const std::string& phase);
  // The room says goodbye with a reason ("update_game", "match_over", "closed"; "" for none)
  // and closes every connection to it with the code (4001, 4002, 4004, 4401, or another).
  void room_goodbye(const std::string& id, const std::string& reason, int code);
  // A live match is decided: "settling" with the winner (outcome "won").
  bool settle(const std::string& id, const std::string& winner);
  // A match is called off: "cancelling" with the outcome ("draw", "expired", "no_show", ...).
  bool cancel(const std::string& id, const std::string& outcome);
  // A settling match is paid out ("settled"); a cancelling one has its stakes back
  // ("cancelled").
  bool finish(const std::string& id);
  // A challenge made here by the test, as though sent from another device (no token here).
  std::string challenge(const std::string& challenger, const std::string& opponent,
                        const std::string& mode = "local");

  // ---- what it holds
  // The match as the player sees it (null when neither player is that one).
  nlohmann::json view(const std::string& id, const std::string& username) const;
  std::string state_of(const std::string& id) const;
  // Every match id, oldest first.
  std::vector<std::string> ids() const;
  // The token of a side-by-side match.
  std::string token_of(const std::string& id) const;
  // The bodies of the actions sent to a match, as sent ("" for none), oldest first.
  std::vector<std::string> bodies_to(const std::string& id) const;

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace qlv::tests
