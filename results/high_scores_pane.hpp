#pragma once
// Results pane 4: the machine's best scores for the chart just played, the new score lit where
// it stands among them. A score short of the machine's list but among the player's own two best
// shows the machine's best eight over the player's own best two instead.

#include <vector>

#include "platform/high_scores.hpp"

namespace qlv {
struct ResultsContext;
}

namespace qlv::Results {

// What the pane's layout is decided from.
struct HighScoresPaneFacts {
  bool event_mode = false;
  double percent = 0;                           // the stage's share of the dance points, 0 to 1
  int machine_place = -1, personal_place = -1;  // from 0
  std::vector<HighScore> machine_list;          // event mode only: the chart's machine list
  int shown = 10;                               // M: the machine places the pane shows
};

// Whether the pane shows eight machine places over two of the player's own (rather than ten):
// no machine record (in event mode judged from the list, the engine giving no place) and a
// personal place of first or second.
bool EightPlusTwo(const HighScoresPaneFacts& f);

void DefineHighScoresPane(const ResultsContext& cx);

}  // namespace qlv::Results
