#include "results/later_subsystems.hpp"

#include <cmath>

#include "core/utilities.hpp"
#include "platform/theme.hpp"
#include "results/context.hpp"
#include "results/standings_pane.hpp"
#include "scene/frame.hpp"

namespace qlv {

std::string WorkoutClock(double seconds) {
  const double whole = std::isfinite(seconds) ? std::max(0.0, std::floor(seconds)) : 0.0;
  const long long s = static_cast<long long>(std::min(whole, 1e15));
  return ClockText(s, s >= 3600);
}

void DefineResultsLaterSubsystems(const ResultsContext& cx) {
  FunctionRegistry& f = cx.functions;
  // A standing is named by its player's name, else by its device and slot.
  f.define_default(fn::Together::PlayerName,
                   [](const MultiplayerStanding& e) { return Results::MultiplayerPlayerName(e); });
  // Without the operator's tools there is no test pad to show.
  f.define_default(fn::TestPad::Make, [](PlayerNumber) { return std::unique_ptr<scene::Frame>(); });
  // Without a stage show there is no bow: the results call the play out themselves.
  f.define_default(fn::Intro::JustBowed, [] { return false; });
  // Without the workout mode nothing is counted.
  f.define_default(fn::Workout::StageCalories, [](PlayerNumber) { return 0.0; });
  f.define_default(fn::Workout::SessionCalories, [](PlayerNumber, bool) { return 0.0; });
  f.define_default(fn::Workout::SessionSeconds, [](bool) { return 0.0; });
  // Without the online account there is nothing to say of where a song went.
  f.define_default(fn::Account::SongLines, [](PlayerNumber) { return std::vector<std::string>(); });
  f.define_default(fn::Account::SongSummary, [](PlayerNumber) { return std::string(); });
  f.define_default(fn::Workout::GoalText, [&cx](PlayerNumber) {
    const ThemeResources& theme = cx.theme;
    return theme.has_string("QLVWorkout", "NoGoal") ? theme.get_string("QLVWorkout", "NoGoal")
                                                    : std::string("No goal");
  });
}

}  // namespace qlv
