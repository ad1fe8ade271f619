/*
 * Works out the computer opponent's options and registers do-nothing defaults for the play modes'
 * functions, so the gameplay screen can call them whether or not a mode defines them.
 */
#include "gameplay/play_mode_seams.hpp"

#include <algorithm>
#include <cmath>

#include "core/later_subsystems.hpp"
#include "core/system.hpp"

namespace qlv {

PlayerOptions CpuOptions(char speed_type, double speed, const std::string& human_noteskin,
                         bool human_reverse, const std::vector<std::string>& noteskins) {
  PlayerOptions o;
  const bool constant = speed_type == 'C' || speed_type == 'M';
  // C and M speeds become whole numbers; others go to the hundredth, 1.756 to 1.76, with 0 or less
  // taken as 1. A result of 0 leaves the default speed.
  const double kept =
      constant ? SaturatingInt(speed) : std::round((speed > 0 ? speed : 1) * 100) / 100;
  if (kept > 0) {
    o.speed_type = constant ? speed_type : 'X';
    o.speed = kept;
  }
  o.set("Overhead", 1);
  const std::string noteskin =
      human_noteskin == "quorlavine-flat" ? "quorlavine-note" : "quorlavine-flat";
  if (std::find(noteskins.begin(), noteskins.end(), noteskin) != noteskins.end())
    o.noteskin = noteskin;
  if (human_reverse) o.set("Reverse", 1);
  return o;
}

// Without the play modes there is no Battle, Marathon, Workout or Tutorial to set up.
void DefinePlayModeSeams(System& sys) {
  FunctionRegistry& f = sys.functions;
  f.define_default(fn::PlayModes::SetUpCpu, [] {});
  f.define_default(fn::PlayModes::FailCourseImmediately, [] {});
  f.define_default(fn::Workout::SetUpGameplay, [] {});
  f.define_default(fn::Tutorial::SetUpGameplay, [] {});
  // The stock layer is a new empty frame rather than null, so it can be added like a real one.
  for (const ModeLayer layer :
       {fn::PlayModes::BattleLayer, fn::PlayModes::SurvivalLayer, fn::Workout::PlateLayer,
        fn::Workout::GoalBanner, fn::Tutorial::Overlay, fn::LateJoin::Notice})
    f.define_default(layer, [] { return std::make_unique<scene::Frame>(); });
}

}  // namespace qlv
