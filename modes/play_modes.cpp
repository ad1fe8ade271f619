#include "modes/play_modes.hpp"

#include <cctype>
#include <map>
#include <vector>

#include "core/later_subsystems.hpp"
#include "core/system.hpp"
#include "gameplay/play_mode_seams.hpp"
#include "modes/battle_layer.hpp"
#include "modes/survival_clock.hpp"
#include "modes/tutorial.hpp"
#include "modes/workout.hpp"
#include "rankings/itl.hpp"

namespace qlv::PlayModes {
namespace {

constexpr ModsLevel kFailLevels[] = {ModsLevel::Stage, ModsLevel::Song, ModsLevel::Current};

// The counts of playable courses by type, renewed as a whole once a second.
struct CourseCounts {
  std::map<std::string, int> counts;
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

bool ItlShown(const System& sys) {
  const auto* shown = sys.functions.find(fn::ITL::ModeShown);
  return shown && (*shown)();
}

}  // namespace

bool IsBattle(const System& sys) {
  const PlayMode mode = sys.svc.style.play_mode();
  return mode == PlayMode::Rave || mode == PlayMode::Battle;
}

bool IsSurvival(const System& sys) {
  return sys.svc.style.play_mode() == PlayMode::Oni;
}

std::optional<PlayerNumber> Cpu(const System& sys) {
  if (!IsBattle(sys)) return std::nullopt;
  for (PlayerNumber pn : kPlayers)
    if (sys.svc.players.is_player_enabled(pn) && !sys.svc.players.is_human_player(pn)) return pn;
  return std::nullopt;
}

int CountCourses(System& sys, const std::string& course_type) {
  CourseCounts& cache = sys.part<CourseCounts>();
  const double now = sys.svc.clock.seconds();
  if (cache.stamp < 0 || now - cache.stamp > 1) {
    cache.counts.clear();
    cache.stamp = now;
  }
  if (const auto it = cache.counts.find(course_type); it != cache.counts.end()) return it->second;
  int count = 0;
  if (const CourseLibrary* courses = sys.svc.courses) {
    const std::string steps_type = CurrentStepsType(sys.svc.style);
    for (const Course* course : courses->all_courses()) {
      if (course->auto_generated || course->type != course_type) continue;
      if (!steps_type.empty() && !courses->playable_in(*course, steps_type)) continue;
      const std::optional<int> lock = courses->lock_reason(*course);
      if (lock && *lock != 0) continue;
      ++count;
    }
  }
  cache.counts[course_type] = count;
  return count;
}

std::string Choices(System& sys) {
  std::vector<std::string> names{"Dance"};
  if (ItlShown(sys)) names.push_back("ITL");
  names.push_back("Battle");
  names.push_back("Marathon");
  if (CountCourses(sys, "CourseType_Survival") > 0) names.push_back("Survival");
  names.push_back("Workout");
  names.push_back("Tutorial");
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : ",") + name;
  return out;
}

std::optional<std::string> Unavailable(const System& sys, const std::string& choice) {
  if (choice == "Workout") return Workout::Unavailable(sys);
  if (choice == "Tutorial") return Tutorial::Unavailable(sys);
  if (choice == "ITL")
    if (const auto* why = sys.functions.find(fn::ITL::ModeUnavailable)) return (*why)();
  return std::nullopt;
}

std::string Default(System& sys) {
  std::string name = sys.svc.env.env("QLVMode").value_or("");
  if (name != "Workout" && name != "ITL")
    name = ChoiceOf(sys.svc.style.play_mode()).value_or("Dance");
  if (Unavailable(sys, name)) return "Dance";
  if (Choices(sys).find(name) == std::string::npos) return "Dance";
  return name;
}

bool ShowCourse(System& sys, const Course& course) {
  if (IsSurvival(sys) && course.type != "CourseType_Survival") return false;
  if (course.auto_generated) return CountCourses(sys, course.type) == 0;
  return true;
}

void ChooseOpponent(System& sys, const std::string& choice, std::optional<PlayerNumber> side) {
  Players& players = sys.svc.players;
  const PlayerNumber chooser = side.value_or(players.master_player());
  if (choice == "Player") {
    for (PlayerNumber pn : kPlayers)
      if (!players.is_side_joined(pn)) players.join_player(pn);
    sys.svc.style.set_style("versus");
    return;
  }
  if (!players.is_side_joined(chooser)) players.join_player(chooser);
  const PlayerNumber other = OtherPlayer(chooser);
  if (players.is_side_joined(other)) players.unjoin_player(other);
  sys.svc.style.set_style("single");
}

void SetUpCpu(System& sys) {
  const std::optional<PlayerNumber> cpu = Cpu(sys);
  if (!cpu) return;
  std::optional<PlayerNumber> human;
  for (PlayerNumber pn : kPlayers)
    if (sys.svc.players.is_human_player(pn) && !human) human = pn;
  GameOptions& options = sys.svc.options;
  PlayerOptions own;  // an X-speed of 1 without a human to copy
  if (human) own = options.player_options(*human, ModsLevel::Preferred);
  std::vector<std::string> installed;
  if (sys.svc.noteskins)
    if (const std::optional<std::string> game = sys.svc.style.current_game())
      installed = sys.svc.noteskins->names(*game);
  options.set_player_options_text(
      *cpu, ModsLevel::Preferred,
      "clearall, " + CpuOptionsText(own.speed_type, own.speed, own.noteskin,
                                    own.amount("Reverse") != 0, installed));
}

void ClearForBattle(System& sys) {
  GameOptions& options = sys.svc.options;
  for (PlayerNumber pn : kPlayers) {
    if (!sys.svc.players.is_human_player(pn)) continue;
    for (ModsLevel level : {ModsLevel::Stage, ModsLevel::Song}) {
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

void FailCourseImmediately(System& sys) {
  if (sys.svc.style.play_mode() != PlayMode::Nonstop || sys.functions.call(fn::Workout::On)) return;
  GameOptions& options = sys.svc.options;
  for (PlayerNumber pn : kPlayers) {
    if (!sys.svc.players.is_human_player(pn)) continue;
    for (ModsLevel level : kFailLevels) {
      PlayerOptions o = options.player_options(pn, level);
      o.fail_type = "FailType_Immediate";
      options.set_player_options(pn, level, o);
    }
  }
}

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

void DefinePlayModes(System& sys) {
  FunctionRegistry& f = sys.functions;
  f.define(fn::PlayModes::IsBattle, [&sys] { return IsBattle(sys); });
  f.define(fn::PlayModes::IsSurvival, [&sys] { return IsSurvival(sys); });
  f.define(fn::PlayModes::Unavailable,
           [&sys](const std::string& choice) { return Unavailable(sys, choice); });
  f.define(fn::PlayModes::SetUpCpu, [&sys] { SetUpCpu(sys); });
  f.define(fn::PlayModes::FailCourseImmediately, [&sys] { FailCourseImmediately(sys); });
  f.define(fn::PlayModes::SurvivalLayer, [&sys] { return Survival::Layer(sys); });
  f.define(fn::PlayModes::BattleLayer, [&sys] { return Battle::Layer(sys); });
}

void InstallCourseFilter(System& sys) {
  if (sys.svc.wheel)
    sys.keep(sys.svc.wheel->set_course_filter(
        [&sys](const Course& course) { return ShowCourse(sys, course); }));
}

}  // namespace qlv::PlayModes
