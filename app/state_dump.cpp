#include "app/state_dump.hpp"

#include "core/state_table.hpp"
#include "core/system.hpp"

namespace qlv::app {

Json StateJson(System& sys) {
  Json state = ToJson(sys.tl());
  if (const PlayerStageStats* routine = sys.svc.stages.routine_stage_stats()) {
    Json counts = Json::object();
    // The judgments the stage had, by name.
    for (std::size_t i = 0; i < kTapResultCount; ++i)
      if (const int count = routine->tap_note_scores.counts[i])
        counts[std::string(ShortName(static_cast<TapResult>(i)))] = count;
    state["RoutineStageStats"] = {
        {"TapNoteScores", counts},
        {"Held", routine->radar_actual_holds + routine->radar_actual_rolls},
        {"PercentDancePoints", routine->percent_dp},
        {"Score", routine->score},
        {"Grade", routine->grade},
        {"Failed", routine->failed},
        {"MaxCombo", routine->max_combo}};
  }
  return state;
}

}  // namespace qlv::app
