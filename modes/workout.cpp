/*
 * Keeps each player's weight and goals in the engine's workout profile and runs a workout session
 * around them. The getters turn stored values into usable ones and report bad ones, while the
 * setters round into range and write the profile back. Choice marks the mode in the environment,
 * Begin writes the settled values and may turn on a temporary event mode, and Leave undoes that
 * from the markers it finds. Without the workout subsystem, profile reads give defaults and
 * profile writes do nothing. DefineWorkout puts the functions reached by name into the registry.
 */
#include "modes/workout.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

#include "core/later_subsystems.hpp"
#include "core/screen_flow.hpp"
#include "core/screen_names.hpp"
#include "gameplay/play_mode_seams.hpp"
#include "modes/workout_layers.hpp"
#include "platform/clock_text.hpp"
#include "platform/environment.hpp"
#include "platform/game_options.hpp"
#include "platform/log.hpp"
#include "platform/machine.hpp"
#include "platform/play_style.hpp"
#include "platform/players.hpp"
#include "platform/stages.hpp"
#include "platform/theme.hpp"
#include "platform/value.hpp"
#include "platform/workouts.hpp"

namespace qlv::Workout {
namespace {

std::string Text(const ModesContext& cx, const char* key) {
  return cx.theme.get_string("QLVWorkout", key);
}

std::string LittleKey(PlayerNumber pn) {
  return "QLVWorkoutLittle" + std::string(ShortName(pn));
}

// The values already reported out of range, by player and setting, so that a screen that reads
// them every frame reports each once.
struct WorkoutWarnings {
  std::map<std::pair<PlayerNumber, std::string>, double> reported;
};

void Warn(const ModesContext& cx, PlayerNumber pn, const char* setting, double stored,
          const char* reads) {
  auto& reported = cx.part<WorkoutWarnings>().reported;
  const auto key = std::make_pair(pn, std::string(setting));
  // Quiet while the same bad value is read again, and reported anew when it changes. NaN never
  // equals itself, so it is matched by isnan; without that it would be logged on every read.
  const auto it = reported.find(key);
  if (it != reported.end() &&
      (it->second == stored || (std::isnan(stored) && std::isnan(it->second))))
    return;
  reported[key] = stored;
  cx.log.warn("The workout " + std::string(setting) + " of " + std::string(ShortName(pn)) +
              "'s profile, " + FormatNumber(stored) + ", is out of its range; it reads as " +
              reads);
}

WorkoutProfile Settings(const ModesContext& cx, PlayerNumber pn) {
  return cx.workouts ? cx.workouts->profile_settings(pn) : WorkoutProfile{};
}

// Reads the whole profile, lets fn change its part and writes it all back, so the other settings
// are kept.
template <typename Fn>
void Change(const ModesContext& cx, PlayerNumber pn, Fn&& fn) {
  if (!cx.workouts) return;
  WorkoutProfile w = cx.workouts->profile_settings(pn);
  fn(w);
  cx.workouts->set_profile_settings(pn, w);
}

// A stored goal: outside its range (or not a number) it reads as the default.
double StoredGoal(const ModesContext& cx, PlayerNumber pn, const char* setting, double stored,
                  const Range& range) {
  // Zero gives the default without a warning, so it has to be tested before the range.
  if (stored == 0) return range.fallback;  // not set
  if (!std::isfinite(stored) || stored < range.min || stored > range.max) {
    Warn(cx, pn, setting, stored, "its default");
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

void SetEventMode(const ModesContext& cx, bool on) {
  cx.machine.set_temporary_event_mode(on);
}

}  // namespace

double RoundInto(double value, const Range& range) {
  // Rounds to the nearest step, halves up, then clamps, so the range wins over the step. With a
  // step of 5, 153 gives floor(31.1) = 31 and so 155. NaN comes out as NaN, which is why the
  // readers test for it first.
  const double rounded = std::floor(value / range.step + 0.5) * range.step;
  return std::clamp(rounded, range.min, range.max);
}

bool On(const ModesContext& cx) {
  const auto mode = cx.env.env("QLVMode");
  return mode && *mode == "Workout";
}

std::optional<std::string> Unavailable(const ModesContext& cx) {
  if (!cx.workouts) return Text(cx, "NeedsNewerGame");
  if (cx.machine.coin_mode() == CoinMode::Pay && !cx.machine.is_event_mode())
    return Text(cx, "NeedsFreePlay");
  return std::nullopt;
}

std::string Choice(const ModesContext& cx) {
  // With a name alone the choice sets nothing and leads to no screen.
  if (Unavailable(cx)) return "name,Workout";
  return "name,Workout; playmode,Regular; setenv,QLVMode,Workout; screen,ScreenProfileLoad";
}

double Weight(const ModesContext& cx, PlayerNumber pn) {
  const double stored = Settings(cx, pn).weight_pounds;
  // A finite weight beyond its range is pulled to the nearest end, while a goal beyond its range
  // becomes the default. This test goes first because NaN would fail each comparison below and
  // reach RoundInto.
  if (!std::isfinite(stored)) {
    Warn(cx, pn, "weight", stored, "its default");
    return Pounds.fallback;
  }
  if (stored <= 0) return Pounds.fallback;  // not set
  if (stored > Pounds.max || stored < Pounds.min)
    Warn(cx, pn, "weight", stored, "the nearest weight in its range");
  return RoundInto(stored, Pounds);
}

void SetWeight(const ModesContext& cx, PlayerNumber pn, double pounds) {
  Change(cx, pn, [&](WorkoutProfile& w) { w.weight_pounds = RoundInto(pounds, Pounds); });
}

std::string Goal(const ModesContext& cx, PlayerNumber pn) {
  const int type = Settings(cx, pn).goal_type;
  if (type < 0 || type >= static_cast<int>(Goals.size())) {
    Warn(cx, pn, "goal type", type, "Calories");
    return Goals[0];
  }
  return Goals[static_cast<std::size_t>(type)];
}

void SetGoal(const ModesContext& cx, PlayerNumber pn, const std::string& goal) {
  for (std::size_t i = 0; i < Goals.size(); ++i)
    if (goal == Goals[i])
      Change(cx, pn, [i](WorkoutProfile& w) { w.goal_type = static_cast<int>(i); });
}

double GoalCalories(const ModesContext& cx, PlayerNumber pn) {
  return StoredGoal(cx, pn, "goal calories", Settings(cx, pn).goal_calories, Calories);
}

void SetGoalCalories(const ModesContext& cx, PlayerNumber pn, double calories) {
  Change(cx, pn, [&](WorkoutProfile& w) { w.goal_calories = RoundInto(calories, Calories); });
}

double GoalMinutes(const ModesContext& cx, PlayerNumber pn) {
  // Kept in seconds but ranged in minutes: a stored 1800 is checked as 30.
  return StoredGoal(cx, pn, "goal minutes", Settings(cx, pn).goal_seconds / 60, Minutes);
}

void SetGoalMinutes(const ModesContext& cx, PlayerNumber pn, double minutes) {
  Change(cx, pn, [&](WorkoutProfile& w) { w.goal_seconds = RoundInto(minutes, Minutes) * 60; });
}

bool SimpleSteps(const ModesContext& cx, PlayerNumber pn) {
  return cx.options.player_options(pn, ModsLevel::Preferred).on("Little");
}

void SetSimpleSteps(const ModesContext& cx, PlayerNumber pn, bool on) {
  PlayerOptions o = cx.options.player_options(pn, ModsLevel::Preferred);
  o.set("Little", on ? 1 : 0);
  cx.options.set_player_options(pn, ModsLevel::Preferred, o);
  // The marker tells Leave that the option was turned on here, so one the player had on without it
  // is left alone.
  if (on)
    cx.env.set_env(LittleKey(pn), "1");
  else
    cx.env.remove_env(LittleKey(pn));
}

std::string Play(const ModesContext& cx) {
  return PlayOf(cx.style.play_mode());
}

void SetPlay(const ModesContext& cx, const std::string& play) {
  cx.style.apply_game_command(std::string("playmode,") + PlayModeOf(play));
}

std::string WeightText(double pounds) {
  char text[64];
  // 150 pounds reads as 150 lb and 68.2 kg; the two escaped bytes are the UTF-8 middle dot between
  // them.
  std::snprintf(text, sizeof text, "%d lb  \xC2\xB7  %.1f kg", SaturatingInt(pounds), pounds / 2.2);
  return text;
}

std::string GoalText(const ModesContext& cx, PlayerNumber pn) {
  const std::string goal = Goal(cx, pn);
  if (goal == "None") return Text(cx, "NoGoal");
  const bool time = goal == "Time";
  const double amount = time ? GoalMinutes(cx, pn) : GoalCalories(cx, pn);
  char text[64];
  std::snprintf(text, sizeof text, "%d ", SaturatingInt(amount));
  return text + Text(cx, time ? "Min" : "Cal");
}

std::string Clock(double seconds) {
  // The test comes before the cast, since casting NaN or infinity to an integer is undefined.
  // Parts of a second are dropped: 59.9 counts as 59.
  return ClockDigits(std::isfinite(seconds) && seconds > 0 ? static_cast<long>(std::floor(seconds))
                                                           : 0);
}

double SessionCalories(const ModesContext& cx, PlayerNumber pn, bool playing) {
  return cx.workouts ? cx.workouts->session_calories(pn, playing) : 0;
}

double SessionSeconds(const ModesContext& cx, bool playing) {
  return cx.workouts ? cx.workouts->session_seconds(playing) : 0;
}

std::optional<double> Progress(const ModesContext& cx, PlayerNumber pn) {
  // Answers nothing instead of 0, so a caller can tell having no goal from a goal not yet begun.
  if (!cx.workouts || Goal(cx, pn) == "None") return std::nullopt;
  return cx.workouts->goal_percent_complete(pn);
}

void Begin(const ModesContext& cx, const std::string& play) {
  for (PlayerNumber pn : kPlayers) {
    if (!cx.players.is_human_player(pn)) continue;
    // Writing these back puts defaults in place of unset or bad values, so the stored profile
    // matches what the getters return. The save below is for persistent profiles alone.
    const double weight = Weight(cx, pn), calories = GoalCalories(cx, pn);
    const double minutes = GoalMinutes(cx, pn);
    SetWeight(cx, pn, weight);
    SetGoalCalories(cx, pn, calories);
    SetGoalMinutes(cx, pn, minutes);
    const auto profile = cx.players.profile(pn);
    if (profile && profile->persistent && cx.workouts) cx.workouts->save_profile(pn);
  }
  if (cx.workouts) cx.workouts->reset_stage_stats();
  // An event mode already on is left alone and gets no marker, so Leave will not end it. The
  // marker holds the stage index at the start.
  if (!cx.machine.is_event_mode()) {
    SetEventMode(cx, true);
    cx.env.set_env("QLVWorkoutEvent", std::to_string(cx.stages.current_stage_index()));
  }
  SetPlay(cx, play);
}

std::string Leave(const ModesContext& cx) {
  for (PlayerNumber pn : kPlayers)
    if (cx.players.is_human_player(pn) && cx.env.env(LittleKey(pn))) SetSimpleSteps(cx, pn, false);
  cx.style.apply_game_command("playmode,Regular");
  // The copy in begun outlasts the marker's removal. If the workout began at index 1 and the index
  // is now 3, the title branch decides the next screen; if it has not grown, the play-mode screen
  // follows.
  if (const auto begun = cx.env.env("QLVWorkoutEvent")) {
    SetEventMode(cx, false);
    cx.env.remove_env("QLVWorkoutEvent");
    if (cx.stages.current_stage_index() > SaturatingInt(std::strtod(begun->c_str(), nullptr)))
      return cx.branch.ask("TitleMenu");
  }
  return kScreenSelectPlayMode2;
}

std::string AfterResults(const ModesContext& cx) {
  if (cx.style.play_mode() == PlayMode::Endless) return kScreenWorkoutOptions;
  return SelectMusicOrCourse(cx.system);
}

bool StopCourseEarly(const ModesContext& cx) {
  if (!cx.functions.call(fn::Workout::On) || cx.style.play_mode() != PlayMode::Endless ||
      !cx.workouts)
    return false;
  bool anyone = false;
  // One human player short of the goal keeps the course going, and with no human players the
  // answer is false.
  for (PlayerNumber pn : kPlayers) {
    if (!cx.players.is_human_player(pn)) continue;
    if (!cx.workouts->is_goal_complete(pn)) return false;
    anyone = true;
  }
  return anyone;
}

void SetUpGameplay(const ModesContext& cx) {
  if (!cx.functions.call(fn::Workout::On)) return;
  for (PlayerNumber pn : kPlayers) {
    if (!cx.players.is_human_player(pn)) continue;
    // Preferred is not among these levels, so the fail setting stored there is not overwritten.
    for (ModsLevel level : {ModsLevel::Stage, ModsLevel::Song, ModsLevel::Current}) {
      PlayerOptions o = cx.options.player_options(pn, level);
      o.fail_type = FailType::Off;
      cx.options.set_player_options(pn, level, o);
    }
  }
}

void DefineWorkout(const ModesContext& cx) {
  // The functions keep cx by reference, so it has to outlive the registry's use of them.
  FunctionRegistry& f = cx.functions;
  f.define(fn::Workout::On, [&cx] { return On(cx); });
  f.define(fn::Workout::AfterResults, [&cx] { return AfterResults(cx); });
  f.define(fn::Workout::Progress, [&cx](PlayerNumber pn) { return Progress(cx, pn); });
  f.define(fn::Workout::StopCourseEarly, [&cx] { return StopCourseEarly(cx); });
  f.define(fn::Workout::PlateLayer, [&cx] { return PlateLayer(cx); });
  f.define(fn::Workout::GoalBanner, [&cx] { return GoalBanner(cx); });
  f.define(fn::Workout::SetUpGameplay, [&cx] { SetUpGameplay(cx); });
}

}  // namespace qlv::Workout
