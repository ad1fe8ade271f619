/*
 * Fills the pane with either one machine list or a machine list, a rule and the player's own list,
 * all in one zoomed frame. HighScoresPane gathers limits, places and, in event mode, the machine
 * list into HighScoresPaneFacts; EightPlusTwo picks the layout from those facts alone.
 * DefineHighScoresPane registers the builder, which reads the game's state only when it is called.
 */
#include "results/high_scores_pane.hpp"

#include <algorithm>

#include "core/typed_reads.hpp"
#include "platform/display.hpp"
#include "platform/high_scores.hpp"
#include "platform/machine.hpp"
#include "platform/stages.hpp"
#include "results/context.hpp"
#include "results/high_score_list.hpp"
#include "results/panes.hpp"
#include "scene/all.hpp"

namespace qlv::Results {
namespace {

// The first row stands just under the upper half's chart lines.
constexpr double kAboveCentre = 46, kZoom = 0.8;
// Split, the pane takes eleven rows (eight, the rule's, two): 11 * 20.25 = 222.75, close to the 10
// * 22 = 220 of the single list.
constexpr double kTenRow = 22, kSplitRow = 20.25;

std::unique_ptr<scene::Frame> HighScoresPane(const ResultsContext& cx, const PaneArgs& args) {
  const PlayerNumber pn = args.player;
  const PlayerStageStats* routine = cx.stages.routine_stage_stats();
  const PlayerStageStats& stats = routine ? *routine : cx.stages.current_stage_stats(pn);
  const int kept = cx.high_scores ? cx.high_scores->list_size() : 10;
  const int machine_limit =
      static_cast<int>(EnginePrefNumber(cx.system, "MaxHighScoresPerListForMachine", kept));
  const int player_limit =
      static_cast<int>(EnginePrefNumber(cx.system, "MaxHighScoresPerListForPlayer", kept));
  HighScoresPaneFacts f;
  f.event_mode = cx.machine.is_event_mode();
  f.percent = stats.percent_dp;
  f.machine_place = stats.machine_high_score_index;
  f.personal_place = stats.personal_high_score_index;
  f.shown = std::min(10, machine_limit);
  if (f.event_mode) f.machine_list = MachineListOfLatestStage(cx, pn);

  auto pane = std::make_unique<scene::Frame>();
  pane->y(cx.display.height() / 2 - kAboveCentre).zoom(kZoom);
  HighScoreListArgs list{.player = pn, .rounds_ago = 1};
  if (!EightPlusTwo(f)) {
    list.num_high_scores = f.shown;
    list.row_height = kTenRow;
    pane->add(HighScoreList(cx, list)).name("MachineList");
    return pane;
  }
  list.row_height = kSplitRow;
  list.num_high_scores = std::min(8, machine_limit);
  pane->add(HighScoreList(cx, list)).name("MachineList");
  pane->add(
      scene::Quad::make().name("Rule").size(100, 1).y(9 * kSplitRow).diffuse(Color{1, 1, 1, 0.33}));
  list.num_high_scores = std::min(2, player_limit);
  list.profile_of = pn;
  pane->add(HighScoreList(cx, list)).name("PersonalList").y(9 * kSplitRow);
  return pane;
}

}  // namespace

bool EightPlusTwo(const HighScoresPaneFacts& f) {
  bool event_record = false;
  if (f.event_mode && f.percent > 0.01 && !f.machine_list.empty()) {
    // The place to beat is the last one shown, or the list's last when it is shorter: with 10
    // shown and 3 kept, the third. The floor of 1 keeps at - 1 from wrapping round when the limit
    // is 0 or less. A tie counts as a record.
    const std::size_t at =
        std::min(f.machine_list.size(), static_cast<std::size_t>(std::max(1, f.shown)));
    event_record = f.percent >= f.machine_list[at - 1].percent_dp;
  }
  const bool machine_record = event_record || f.machine_place >= 0;
  const bool top_two_personal = f.personal_place == 0 || f.personal_place == 1;
  return !machine_record && top_two_personal;
}

void DefineHighScoresPane(const ResultsContext& cx) {
  // The builder holds cx by reference, so the context must outlive the pane's definition.
  DefinePane(cx, 4, [&cx](const PaneArgs& args) { return HighScoresPane(cx, args); });
}

}  // namespace qlv::Results
