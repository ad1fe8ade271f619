#pragma once
// The outside score services' two small pieces: the options that go with a player's score to
// GrooveStats, and the ArrowCloud board over song selection (its Hard EX, EX and ITG boards of
// the chart the player is on, the player and their rivals marked). The online-service client
// fetches the boards and holds them; the board only asks and draws.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "core/overridable.hpp"
#include "platform/color.hpp"
#include "platform/online_client.hpp"
#include "platform/types.hpp"
#include "platform/value.hpp"

namespace qlv {
struct ActiveModifiers;
}  // namespace qlv

namespace qlv::scene {
class Actor;
}

namespace qlv::fn {
// Called by the engine by name as it sends a player's score to GrooveStats: the options that go
// with it, or none without the player's options.
inline constexpr Overridable<std::optional<Value>(PlayerNumber)> GrooveStatsPlayerOptions{
    "GrooveStatsPlayerOptions"};
}  // namespace qlv::fn

namespace qlv::rankings {

struct RankingsContext;

// The player's options as GrooveStats takes them: every member as the options record holds it,
// but the background filter as its darkness and the look-ahead as 3 or 0.
Value GrooveStatsOptionsOf(const ActiveModifiers& options);

// The three boards in their order.
struct CloudBoard {
  const char* key;
  const char* title;
};
inline constexpr std::array<CloudBoard, 3> kCloudBoards{
    {{"HardEx", "H.EX"}, {"Ex", "EX"}, {"Itg", "ITG"}}};
inline constexpr std::size_t kCloudRows = 15;

// The board first shown: Hard EX when the player shows the Hard EX score, else EX when they
// show the EX score, else ITG.
std::size_t FirstCloudBoard(bool show_hard_ex, bool show_ex);
// The line under the title.
std::string CloudStatus(const ArrowCloudBoardState& state, std::size_t board,
                        const std::string& song_title);
// A row's words: "#3", the name ("?" when empty), "98.76".
std::string CloudRank(const ArrowCloudBoardRow& row);
std::string CloudName(const ArrowCloudBoardRow& row);
std::string CloudScore(const ArrowCloudBoardRow& row);

// The board over song selection; it opens on `ShowArrowCloudBoard` {Player}.
std::unique_ptr<scene::Actor> ArrowCloudBoard(const RankingsContext& cx);
// Defines `GrooveStatsPlayerOptions`, the board's input function and the board song selection
// adds to its overlay.
void InstallOutsideServices(const RankingsContext& cx);

}  // namespace qlv::rankings
