#pragma once
// The outside score services' side of the host's online client: the judgments a play carries for
// the outside event (the client's own count of the FA+ Fantastics, heard from the stage's
// judgments) and the outside board service's three boards of a chart as the service answers
// them. Every answer is untrusted: read field by field, bounded, never walked deeper.

#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/judgment.hpp"
#include "platform/online_client.hpp"

namespace qlv::host {

// A Fantastic within this many seconds of its note is inside the FA+ window.
inline constexpr double kFaPlusWindow = 0.015;
// The most rows read of one board.
inline constexpr std::size_t kBoardRowsLimit = 100;
// The boards, by the keys the service names them.
inline constexpr const char* kArrowCloudBoards[] = {"HardEx", "Ex", "Itg"};

// Each side's Fantastics inside the FA+ window during the stage being played.
class FaPlusCounter {
 public:
  void reset() { w0_[0] = w0_[1] = 0; }
  void hear(const JudgmentEvent& e);
  int count(PlayerNumber pn) const { return w0_[pn == PlayerNumber::P2 ? 1 : 0]; }

 private:
  int w0_[2] = {0, 0};
};

// The judgments of a play as the outside event keeps them: ChartHash, Ex (the EX score times
// 100) and the counts W0 to Miss, totalSteps, Holds and totalHolds, Mines (hit) and totalMines,
// Rolls and totalRolls; from the play as `PlayOf` makes it, with w0 of its Fantastics inside
// the FA+ window.
nlohmann::json OutsideJudgments(const nlohmann::json& play, int w0);

// The boards of the service's answer ({boards {HardEx, Ex, Itg: {total, rows [{rank, name,
// score, date, self, rival}]}}}); nothing when the answer holds no boards.
std::optional<std::map<std::string, ArrowCloudBoardList, std::less<>>> ReadArrowCloudBoards(
    const nlohmann::json& data);

}  // namespace qlv::host
