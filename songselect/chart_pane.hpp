#pragma once
// Each player's chart pane in song selection's info column: six counts of the chart's notes,
// the best score on the machine and the player's own, the player's online rank and the chart's
// meter. When the online-service client holds the chart's board for a signed-in player, the
// board's best takes the machine record's place, the player's online best takes their own row
// when it is higher, and their online rank shows.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/songs.hpp"
#include "players/offline_client.hpp"
#include "scene/frame.hpp"

namespace qlv {

class System;

// The frame "PaneDisplayMaster" with a pane "PaneDisplay<P1|P2>" per player.
std::unique_ptr<scene::Frame> ChartPanes(System& sys);

// ---- The rules, on plain inputs
// A board as the pane uses it: its pane only when it is ready and belongs to the chart.
struct BoardView {
  std::string state = "off";
  std::optional<BoardPane> pane;
};
// `client` false: no client, or course mode.
BoardView ReadBoard(bool client, const ChartBoardState& board, const Steps* chart);
// The entry's display name, else its user name.
std::string EntryName(const BoardEntry& entry);
// The first four characters (UTF-8 sequences), ASCII letters upper-cased.
std::string Tag(std::string_view name);
struct PaneRecord {
  std::string name;
  double percent = 0;  // 98.76 for 98.76%
};
// The board's best under EX scoring (`ex`), else ITG.
std::optional<PaneRecord> WorldRecord(const BoardView& board, bool ex);
// The player's online best; in ITG scoring nothing when the local best (its share of the
// dance points) is higher.
std::optional<PaneRecord> OnlineBest(const BoardView& board, bool ex,
                                     std::optional<double> local_percent_dp,
                                     const AccountState& account);
// "…" while loading, else "#" and the rank; nothing without one.
std::optional<std::string> OnlineRank(const BoardView& board, bool ex);
// A radar value as the pane shows it: "?" without a song or for a negative value, empty
// without a chart.
std::string CountText(bool has_song, bool has_chart, double value);

}  // namespace qlv
