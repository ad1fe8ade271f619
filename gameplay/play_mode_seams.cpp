#include "gameplay/play_mode_seams.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/later_subsystems.hpp"
#include "core/system.hpp"

namespace qlv {

std::string CpuOptionsText(char speed_type, double speed, const std::string& human_noteskin,
                           bool human_reverse, const std::vector<std::string>& noteskins) {
  char text[48];
  if (speed_type == 'C' || speed_type == 'M')
    std::snprintf(text, sizeof text, "%c%d", speed_type == 'C' ? 'c' : 'm', SaturatingInt(speed));
  else
    std::snprintf(text, sizeof text, "%.2fx", speed > 0 ? speed : 1.0);
  std::string out = std::string(text) + ", Overhead";
  const std::string noteskin =
      human_noteskin == "quorlavine-flat" ? "quorlavine-note" : "quorlavine-flat";
  if (std::find(noteskins.begin(), noteskins.end(), noteskin) != noteskins.end())
    out += ", " + noteskin;
  if (human_reverse) out += ", Reverse";
  return out;
}

// Without the play modes there is no Battle, Marathon, Workout or Tutorial to set up.
void DefinePlayModeSeams(System& sys) {
  FunctionRegistry& f = sys.functions;
  f.define_default(fn::PlayModes::SetUpCpu, [] {});
  f.define_default(fn::PlayModes::FailCourseImmediately, [] {});
  f.define_default(fn::Workout::SetUpGameplay, [] {});
  f.define_default(fn::Tutorial::SetUpGameplay, [] {});
  for (const ModeLayer layer :
       {fn::PlayModes::BattleLayer, fn::PlayModes::SurvivalLayer, fn::Workout::PlateLayer,
        fn::Workout::GoalBanner, fn::Tutorial::Overlay, fn::LateJoin::Notice})
    f.define_default(layer, [] { return std::make_unique<scene::Frame>(); });
}

}  // namespace qlv
