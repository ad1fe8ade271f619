#pragma once
// Results pane 2: the result as EX scoring sees it. The Fantastics split into those inside the
// inner W0 window and the rest, every other tap judgment, the holds, mines avoided and rolls out
// of the chart's, and both scores: the EX score and the share of the dance points, one large and
// the other small. Built only in the ITG game mode for a player whose ShowFaPlusPane is on; laid
// out as the score pane is, the score box at the side's outer end.

#include <array>
#include <string>

#include "platform/color.hpp"
#include "platform/types.hpp"

namespace qlv {
struct ResultsContext;
}

namespace qlv::Results {

struct FaPlusRow {
  std::string key;                  // "W0" .. "W5", "Miss"
  std::string section, string_key;  // the row's name
  int count = 0;
  bool window_on = true;  // Miss always; W0 follows window 1 as W1 does
  Color color;
};

struct FaPlusNumbers {
  std::array<FaPlusRow, 7> rows;
  double ex = 0;       // the EX score
  double percent = 0;  // the share of the dance points as the results show it (100 for all)
  std::string percent_text;
  bool ex_large = false;  // ShowExScore, or the routine
  // Held over possible: holds, mines avoided (of the mines), rolls.
  std::array<std::pair<int, int>, 3> radar{};
};
FaPlusNumbers FaPlusCounts(const ResultsContext& cx, PlayerNumber pn);

void DefineFaPlusPane(const ResultsContext& cx);

}  // namespace qlv::Results
