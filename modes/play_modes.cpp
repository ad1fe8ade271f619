/*
 * Decides which play modes can be picked and adjusts the players' sides and options to suit them,
 * working on the ModesContext passed in. The mode tests read the engine's play mode afresh on each
 * call, and others build on them: SetUpCpu on Cpu, Cpu on IsBattle. CountCourses feeds both the
 * list of choices and the course filter, with its cache kept in the context. DefinePlayModes and
 * InstallCourseFilter hand the rules out as callbacks that hold the context by reference, so it
 * must outlive them.
 */
#include "modes/play_modes.hpp"

#include <cctype>
#include <map>
#include <vector>

#include "core/later_subsystems.hpp"
#include "gameplay/play_mode_seams.hpp"
#include "modes/battle_layer.hpp"
#include "modes/survival_clock.hpp"
#include "modes/tutorial.hpp"
#include "modes/workout.hpp"
#include "platform/clock.hpp"
#include "platform/environment.hpp"
#include "platform/game_options.hpp"
#include "platform/music_wheel.hpp"
#include "platform/noteskins.hpp"
#include "platform/play_style.hpp"
#include "platform/players.hpp"
#include "platform/songs.hpp"
#include "rankings/itl.hpp"

namespace qlv::PlayModes {
namespace {

// FailCourseImmediately writes to each of these levels, so that none of them is left with another
// fail type.
constexpr ModsLevel kFailLevels[] = {ModsLevel::Stage, ModsLevel::Song, ModsLevel::Current};

// The counts of playable courses by type, renewed as a whole once a second.
struct CourseCounts {
  // A count of zero is stored too; a missing key means the type was not counted since the last
  // renewal.
  std::map<std::string, int> counts;
  // Below zero nothing has been counted yet, so the first call fills the cache whatever the clock
  // reads.
  double stamp = -1;
};

// The classic choice of an engine play mode; nothing for the endless one.
std::optional<std::string> ChoiceOf(PlayMode mode) {
  switch (mode) {
    case PlayMode::Regular:
      return "Dance";
    case PlayMode::Rave:
    case PlayMode::Battle:
      return "Battle";
    case PlayMode::Nonstop:
      return "Marathon";
    case PlayMode::Oni:
      return "Survival";
    case PlayMode::Endless:
      return std::nullopt;
  }
  return std::nullopt;
}

bool ItlShown(const ModesContext& cx) {
  // ITL's rules are reached through the registry; while this one is not defined, ITL is not
  // offered.
  const auto* shown = cx.functions.find(fn::ITL::ModeShown);
  return shown && (*shown)();
}

}  // namespace

bool IsBattle(const ModesContext& cx) {
  const PlayMode mode = cx.style.play_mode();
  return mode == PlayMode::Rave || mode == PlayMode::Battle;
}

bool IsSurvival(const ModesContext& cx) {
  return cx.style.play_mode() == PlayMode::Oni;
}

std::optional<PlayerNumber> Cpu(const ModesContext& cx) {
  if (!IsBattle(cx)) return std::nullopt;
  // An enabled side without a human is the computer's. With two humans there is none, and SetUpCpu
  // then does nothing.
  for (PlayerNumber pn : kPlayers)
    if (cx.players.is_player_enabled(pn) && !cx.players.is_human_player(pn)) return pn;
  return std::nullopt;
}

int CountCourses(const ModesContext& cx, const std::string& course_type) {
  CourseCounts& cache = cx.part<CourseCounts>();
  const double now = cx.clock.seconds();
  // One stamp serves all types, so they are dropped together. The steps type is not part of the
  // key: after a change of style an old count can stand for up to a second.
  if (cache.stamp < 0 || now - cache.stamp > 1) {
    cache.counts.clear();
    cache.stamp = now;
  }
  if (const auto it = cache.counts.find(course_type); it != cache.counts.end()) return it->second;
  int count = 0;
  // Without a course library the count stays 0, which also takes Survival off the list of choices.
  if (const CourseLibrary* courses = cx.courses) {
    const std::string steps_type = CurrentStepsType(cx.style);
    for (const Course* course : courses->all_courses()) {
      if (course->auto_generated || course->type != course_type) continue;
      // When the style gives no steps type, a course counts whatever its charts are.
      if (!steps_type.empty() && !courses->playable_in(*course, steps_type)) continue;
      const std::optional<int> lock = courses->lock_reason(*course);
      // No reason and a reason of 0 both mean that the course is not locked.
      if (lock && *lock != 0) continue;
      ++count;
    }
  }
  cache.counts[course_type] = count;
  return count;
}

std::string Choices(const ModesContext& cx) {
  std::vector<std::string> names{"Dance"};
  if (ItlShown(cx)) names.push_back("ITL");
  names.push_back("Battle");
  names.push_back("Marathon");
  if (CountCourses(cx, "CourseType_Survival") > 0) names.push_back("Survival");
  names.push_back("Workout");
  names.push_back("Tutorial");
  std::string out;
  // Without ITL and Survival this gives "Dance,Battle,Marathon,Workout,Tutorial".
  for (const std::string& name : names) out += (out.empty() ? "" : ",") + name;
  return out;
}

std::optional<std::string> Unavailable(const ModesContext& cx, const std::string& choice) {
  if (choice == "Workout") return Workout::Unavailable(cx);
  if (choice == "Tutorial") return Tutorial::Unavailable(cx);
  if (choice == "ITL")
    if (const auto* why = cx.functions.find(fn::ITL::ModeUnavailable)) return (*why)();
  return std::nullopt;
}

std::string Default(const ModesContext& cx) {
  std::string name = cx.env.env("QLVMode").value_or("");
  // No engine play mode maps to Workout or ITL, so these two come from the environment. Other
  // values give way to the play mode: the Tutorial runs under Regular, so Dance has the focus
  // after it.
  if (name != "Workout" && name != "ITL") name = ChoiceOf(cx.style.play_mode()).value_or("Dance");
  if (Unavailable(cx, name)) return "Dance";
  // A mode can be playable by the test above and still have no card: Survival once its courses are
  // gone, for example.
  if (Choices(cx).find(name) == std::string::npos) return "Dance";
  return name;
}

bool ShowCourse(const ModesContext& cx, const Course& course) {
  if (IsSurvival(cx) && course.type != "CourseType_Survival") return false;
  if (course.auto_generated) return CountCourses(cx, course.type) == 0;
  return true;
}

void ChooseOpponent(const ModesContext& cx, const std::string& choice,
                    std::optional<PlayerNumber> side) {
  Players& players = cx.players;
  const PlayerNumber chooser = side.value_or(players.master_player());
  if (choice == "Player") {
    for (PlayerNumber pn : kPlayers)
      if (!players.is_side_joined(pn)) players.join_player(pn);
    cx.style.set_style("versus");
    return;
  }
  // The chooser joins before the other side leaves, so that at no point is the game without a
  // joined player.
  if (!players.is_side_joined(chooser)) players.join_player(chooser);
  const PlayerNumber other = OtherPlayer(chooser);
  if (players.is_side_joined(other)) players.unjoin_player(other);
  cx.style.set_style("single");
}

void SetUpCpu(const ModesContext& cx) {
  const std::optional<PlayerNumber> cpu = Cpu(cx);
  if (!cpu) return;
  std::optional<PlayerNumber> human;
  for (PlayerNumber pn : kPlayers)
    if (cx.players.is_human_player(pn) && !human) human = pn;
  GameOptions& options = cx.options;
  PlayerOptions own;  // an X-speed of 1 without a human to copy
  if (human) own = options.player_options(*human, ModsLevel::Preferred);
  // Stays empty without a noteskin list or a current game; the options are set all the same.
  std::vector<std::string> installed;
  if (cx.noteskins)
    if (const std::optional<std::string> game = cx.style.current_game())
      installed = cx.noteskins->names(*game);
  options.set_player_options(
      *cpu, ModsLevel::Preferred,
      CpuOptions(own.speed_type, own.speed, own.noteskin, own.amount("Reverse") != 0, installed));
}

void ClearForBattle(const ModesContext& cx) {
  GameOptions& options = cx.options;
  for (PlayerNumber pn : kPlayers) {
    if (!cx.players.is_human_player(pn)) continue;
    for (ModsLevel level : {ModsLevel::Stage, ModsLevel::Song}) {
      // Each level is read and written back by itself, so that a modifier set at one is not
      // carried into the other. A level with nothing to clear is not written at all.
      PlayerOptions o = options.player_options(pn, level);
      bool changed = false;
      for (const char* mod : kBattleClears) {
        if (o.amount(mod) == 0) continue;
        o.set(mod, 0);
        changed = true;
      }
      if (changed) options.set_player_options(pn, level, o);
    }
  }
}

void FailCourseImmediately(const ModesContext& cx) {
  // A workout can run under Nonstop as well, and its fail type is left as it is.
  if (cx.style.play_mode() != PlayMode::Nonstop || cx.functions.call(fn::Workout::On)) return;
  GameOptions& options = cx.options;
  for (PlayerNumber pn : kPlayers) {
    if (!cx.players.is_human_player(pn)) continue;
    for (ModsLevel level : kFailLevels) {
      PlayerOptions o = options.player_options(pn, level);
      o.fail_type = FailType::Immediate;
      options.set_player_options(pn, level, o);
    }
  }
}

// "50% drunk , tipsy" becomes "50% DRUNK TIPSY"; no modifiers at all give an empty text.
std::string AttackName(const std::optional<std::string>& modifiers) {
  std::string out;
  if (!modifiers) return out;
  const std::string& text = *modifiers;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] != ',' && text[i] != ' ') {
      out += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i++])));
      continue;
    }
    // A comma with the blanks around it is one blank; blanks elsewhere stay as they are.
    std::size_t end = i;
    while (end < text.size() && text[end] == ' ') ++end;
    if (end < text.size() && text[end] == ',') {
      ++end;
      while (end < text.size() && text[end] == ' ') ++end;
      out += ' ';
    } else {
      out.append(end - i, ' ');
    }
    i = end;
  }
  return out;
}

void DefinePlayModes(const ModesContext& cx) {
  FunctionRegistry& f = cx.functions;
  f.define(fn::PlayModes::IsBattle, [&cx] { return IsBattle(cx); });
  f.define(fn::PlayModes::IsSurvival, [&cx] { return IsSurvival(cx); });
  f.define(fn::PlayModes::Unavailable,
           [&cx](const std::string& choice) { return Unavailable(cx, choice); });
  f.define(fn::PlayModes::SetUpCpu, [&cx] { SetUpCpu(cx); });
  f.define(fn::PlayModes::FailCourseImmediately, [&cx] { FailCourseImmediately(cx); });
  f.define(fn::PlayModes::SurvivalLayer, [&cx] { return Survival::Layer(cx); });
  f.define(fn::PlayModes::BattleLayer, [&cx] { return Battle::Layer(cx); });
}

void InstallCourseFilter(const ModesContext& cx) {
  // Without a wheel no filter is set. What set_course_filter returns goes to the context to keep
  // instead of being dropped here.
  if (cx.wheel)
    cx.keep(cx.wheel->set_course_filter(
        [&cx](const Course& course) { return ShowCourse(cx, course); }));
}

}  // namespace qlv::PlayModes
