#include "modes/workout.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

#include "core/later_subsystems.hpp"
#include "core/screen_flow.hpp"
#include "core/system.hpp"
#include "gameplay/play_mode_seams.hpp"
#include "modes/workout_layers.hpp"
#include "platform/value.hpp"

namespace qlv::Workout {
namespace {

std::string Text(const System& sys, const char* key) {
  return sys.svc.theme.get_string("QLVWorkout", key);
}

std::string LittleKey(PlayerNumber pn) {
  return "QLVWorkoutLittle" + std::string(ShortName(pn));
}

// The values already reported out of range, by player and setting, so that a screen that reads
// them every frame reports each once.
struct WorkoutWarnings {
  std::map<std::pair<PlayerNumber, std::string>, double> reported;
};

void Warn(System& sys, PlayerNumber pn, const char* setting, double stored, const char* reads) {
  auto& reported = sys.part<WorkoutWarnings>().reported;
  const auto key = std::make_pair(pn, std::string(setting));
  const auto it = reported.find(key);
  if (it != reported.end() &&
      (it->second == stored || (std::isnan(stored) && std::isnan(it->second))))
    return;
  reported[key] = stored;
  sys.svc.log.warn("The workout " + std::string(setting) + " of " + std::string(ShortName(pn)) +
                   "'s profile, " + FormatNumber(stored) + ", is out of its range; it reads as " +
                   reads);
}

WorkoutProfile Settings(const System& sys, PlayerNumber pn) {
  return sys.svc.workouts ? sys.svc.workouts->profile_settings(pn) : WorkoutProfile{};
}

template <typename Fn>
void Change(System& sys, PlayerNumber pn, Fn&& fn) {
  if (!sys.svc.workouts) return;
  WorkoutProfile w = sys.svc.workouts->profile_settings(pn);
  fn(w);
  sys.svc.workouts->set_profile_settings(pn, w);
}

// A stored goal: outside its range (or not a number) it reads as the default.
double StoredGoal(System& sys, PlayerNumber pn, const char* setting, double stored,
                  const Range& range) {
  if (stored == 0) return range.fallback;  // not set
  if (!std::isfinite(stored) || stored < range.min || stored > range.max) {
    Warn(sys, pn, setting, stored, "its default");
    return range.fallback;
  }
  return RoundInto(stored, range);
}

const char* PlayOf(PlayMode mode) {
  switch (mode) {
    case PlayMode::Nonstop:
      return "Courses";
    case PlayMode::Endless:
      return "Endless";
    default:
      return "Songs";
  }
}

const char* PlayModeOf(const std::string& play) {
  if (play == "Courses") return "Nonstop";
  if (play == "Endless") return "Endless";
  return "Regular";
}

void SetEventMode(System& sys, bool on) {
  sys.svc.machine.set_temporary_event_mode(on);
}

}  // namespace

double RoundInto(double value, const Range& range) {
  const double rounded = std::floor(value / range.step + 0.5) * range.step;
  return std::clamp(rounded, range.min, range.max);
}

bool On(const System& sys) {
  const auto mode = sys.svc.env.env("QLVMode");
  return mode && *mode == "Workout";
}

std::optional<std::string> Unavailable(const System& sys) {
  if (!sys.svc.workouts) return Text(sys, "NeedsNewerGame");
  if (sys.svc.machine.coin_mode() == CoinMode::Pay && !sys.svc.machine.is_event_mode())
    return Text(sys, "NeedsFreePlay");
  return std::nullopt;
}

std::string Choice(const System& sys) {
  if (Unavailable(sys)) return "name,Workout";
  return "name,Workout; playmode,Regular; setenv,QLVMode,Workout; screen,ScreenProfileLoad";
}

double Weight(System& sys, PlayerNumber pn) {
  const double stored = Settings(sys, pn).weight_pounds;
  if (!std::isfinite(stored)) {
    Warn(sys, pn, "weight", stored, "its default");
    return Pounds.fallback;
  }
  if (stored <= 0) return Pounds.fallback;  // not set
  if (stored > Pounds.max || stored < Pounds.min)
    Warn(sys, pn, "weight", stored, "the nearest weight in its range");
  return RoundInto(stored, Pounds);
}

void SetWeight(System& sys, PlayerNumber pn, double pounds) {
  Change(sys, pn, [&](WorkoutProfile& w) { w.weight_pounds = RoundInto(pounds, Pounds); });
}

std::string Goal(System& sys, PlayerNumber pn) {
  const int type = Settings(sys, pn).goal_type;
  if (type < 0 || type >= static_cast<int>(Goals.size())) {
    Warn(sys, pn, "goal type", type, "Calories");
    return Goals[0];
  }
  return Goals[static_cast<std::size_t>(type)];
}

void SetGoal(System& sys, PlayerNumber pn, const std::string& goal) {
  for (std::size_t i = 0; i < Goals.size(); ++i)
    if (goal == Goals[i])
      Change(sys, pn, [i](WorkoutProfile& w) { w.goal_type = static_cast<int>(i); });
}

double GoalCalories(System& sys, PlayerNumber pn) {
  return StoredGoal(sys, pn, "goal calories", Settings(sys, pn).goal_calories, Calories);
}

void SetGoalCalories(System& sys, PlayerNumber pn, double calories) {
  Change(sys, pn, [&](WorkoutProfile& w) { w.goal_calories = RoundInto(calories, Calories); });
}

double GoalMinutes(System& sys, PlayerNumber pn) {
  return StoredGoal(sys, pn, "goal minutes", Settings(sys, pn).goal_seconds / 60, Minutes);
}

void SetGoalMinutes(System& sys, PlayerNumber pn, double minutes) {
  Change(sys, pn, [&](WorkoutProfile& w) { w.goal_seconds = RoundInto(minutes, Minutes) * 60; });
}

bool SimpleSteps(const System& sys, PlayerNumber pn) {
  return sys.svc.options.player_options(pn, ModsLevel::Preferred).on("Little");
}

void SetSimpleSteps(System& sys, PlayerNumber pn, bool on) {
  PlayerOptions o = sys.svc.options.player_options(pn, ModsLevel::Preferred);
  o.set("Little", on ? 1 : 0);
  sys.svc.options.set_player_options(pn, ModsLevel::Preferred, o);
  if (on)
    sys.svc.env.set_env(LittleKey(pn), "1");
  else
    sys.svc.env.remove_env(LittleKey(pn));
}

std::string Play(const System& sys) {
  return PlayOf(sys.svc.style.play_mode());
}

void SetPlay(System& sys, const std::string& play) {
  sys.svc.style.apply_game_command(std::string("playmode,") + PlayModeOf(play));
}

std::string WeightText(double pounds) {
  char text[64];
  std::snprintf(text, sizeof text, "%d lb  \xC2\xB7  %.1f kg", SaturatingInt(pounds), pounds / 2.2);
  return text;
}

std::string GoalText(System& sys, PlayerNumber pn) {
  const std::string goal = Goal(sys, pn);
  if (goal == "None") return Text(sys, "NoGoal");
  const bool time = goal == "Time";
  const double amount = time ? GoalMinutes(sys, pn) : GoalCalories(sys, pn);
  char text[64];
  std::snprintf(text, sizeof text, "%d ", SaturatingInt(amount));
  return text + Text(sys, time ? "Min" : "Cal");
}

std::string Clock(double seconds) {
  const long s = std::isfinite(seconds) && seconds > 0 ? static_cast<long>(std::floor(seconds)) : 0;
  char text[32];
  if (s >= 3600)
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  else
    std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
  return text;
}

double SessionCalories(const System& sys, PlayerNumber pn, bool playing) {
  return sys.svc.workouts ? sys.svc.workouts->session_calories(pn, playing) : 0;
}

double SessionSeconds(const System& sys, bool playing) {
  return sys.svc.workouts ? sys.svc.workouts->session_seconds(playing) : 0;
}

std::optional<double> Progress(System& sys, PlayerNumber pn) {
  if (!sys.svc.workouts || Goal(sys, pn) == "None") return std::nullopt;
  return sys.svc.workouts->goal_percent_complete(pn);
}

void Begin(System& sys, const std::string& play) {
  for (PlayerNumber pn : kPlayers) {
    if (!sys.svc.players.is_human_player(pn)) continue;
    const double weight = Weight(sys, pn), calories = GoalCalories(sys, pn);
    const double minutes = GoalMinutes(sys, pn);
    SetWeight(sys, pn, weight);
    SetGoalCalories(sys, pn, calories);
    SetGoalMinutes(sys, pn, minutes);
    const auto profile = sys.svc.players.profile(pn);
    if (profile && profile->persistent && sys.svc.workouts) sys.svc.workouts->save_profile(pn);
  }
  if (sys.svc.workouts) sys.svc.workouts->reset_stage_stats();
  if (!sys.svc.machine.is_event_mode()) {
    SetEventMode(sys, true);
    sys.svc.env.set_env("QLVWorkoutEvent", std::to_string(sys.svc.stages.current_stage_index()));
  }
  SetPlay(sys, play);
}

std::string Leave(System& sys) {
  for (PlayerNumber pn : kPlayers)
    if (sys.svc.players.is_human_player(pn) && sys.svc.env.env(LittleKey(pn)))
      SetSimpleSteps(sys, pn, false);
  sys.svc.style.apply_game_command("playmode,Regular");
  if (const auto begun = sys.svc.env.env("QLVWorkoutEvent")) {
    SetEventMode(sys, false);
    sys.svc.env.remove_env("QLVWorkoutEvent");
    if (sys.svc.stages.current_stage_index() > SaturatingInt(std::strtod(begun->c_str(), nullptr)))
      return sys.branch.ask("TitleMenu");
  }
  return "ScreenSelectPlayMode2";
}

std::string AfterResults(System& sys) {
  if (sys.svc.style.play_mode() == PlayMode::Endless) return "ScreenWorkoutOptions";
  return SelectMusicOrCourse(sys);
}

bool StopCourseEarly(const System& sys) {
  if (!sys.functions.call(fn::Workout::On) || sys.svc.style.play_mode() != PlayMode::Endless ||
      !sys.svc.workouts)
    return false;
  bool anyone = false;
  for (PlayerNumber pn : kPlayers) {
    if (!sys.svc.players.is_human_player(pn)) continue;
    if (!sys.svc.workouts->is_goal_complete(pn)) return false;
    anyone = true;
  }
  return anyone;
}

void SetUpGameplay(System& sys) {
  if (!sys.functions.call(fn::Workout::On)) return;
  for (PlayerNumber pn : kPlayers) {
    if (!sys.svc.players.is_human_player(pn)) continue;
    for (ModsLevel level : {ModsLevel::Stage, ModsLevel::Song, ModsLevel::Current}) {
      PlayerOptions o = sys.svc.options.player_options(pn, level);
      o.fail_type = "FailType_Off";
      sys.svc.options.set_player_options(pn, level, o);
    }
  }
}

void DefineWorkout(System& sys) {
  FunctionRegistry& f = sys.functions;
  f.define(fn::Workout::On, [&sys] { return On(sys); });
  f.define(fn::Workout::AfterResults, [&sys] { return AfterResults(sys); });
  f.define(fn::Workout::Progress, [&sys](PlayerNumber pn) { return Progress(sys, pn); });
  f.define(fn::Workout::StopCourseEarly, [&sys] { return StopCourseEarly(sys); });
  f.define(fn::Workout::PlateLayer, [&sys] { return PlateLayer(sys); });
  f.define(fn::Workout::GoalBanner, [&sys] { return GoalBanner(sys); });
  f.define(fn::Workout::SetUpGameplay, [&sys] { SetUpGameplay(sys); });
}

}  // namespace qlv::Workout
