#include "gameplay/play_mode_seams.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/later_subsystems.hpp"
#include "core/system.hpp"

namespace qlv {
namespace {

constexpr ModsLevel kPlayLevels[] = {ModsLevel::Stage, ModsLevel::Song, ModsLevel::Current};

// Every human player's fail type at the stage, song and current levels.
void SetHumansFailType(System& sys, const char* fail_type) {
  GameOptions& options = sys.svc.options;
  for (PlayerNumber pn : kPlayers) {
    if (!sys.svc.players.is_human_player(pn)) continue;
    for (ModsLevel level : kPlayLevels) {
      PlayerOptions o = options.player_options(pn, level);
      o.fail_type = fail_type;
      options.set_player_options(pn, level, o);
    }
  }
}

void SetUpCpu(System& sys) {
  const PlayMode mode = sys.svc.style.play_mode();
  if (mode != PlayMode::Battle && mode != PlayMode::Rave) return;
  const Players& players = sys.svc.players;
  std::optional<PlayerNumber> human, cpu;
  for (PlayerNumber pn : kPlayers) {
    if (players.is_human_player(pn) && !human) human = pn;
    if (players.is_player_enabled(pn) && !players.is_human_player(pn) && !cpu) cpu = pn;
  }
  if (!cpu) return;
  GameOptions& options = sys.svc.options;
  char speed_type = 'X';
  double speed = 1;
  std::string noteskin;
  bool reverse = false;
  if (human) {
    const PlayerOptions& o = options.player_options(*human, ModsLevel::Preferred);
    speed_type = o.speed_type;
    speed = o.speed;
    noteskin = o.noteskin;
    reverse = o.amount("Reverse") > 0.5;
  }
  std::vector<std::string> installed;
  if (sys.svc.noteskins)
    if (const std::optional<std::string> game = sys.svc.style.current_game())
      installed = sys.svc.noteskins->names(*game);
  options.set_player_options_text(*cpu, ModsLevel::Preferred,
                                  CpuOptionsText(speed_type, speed, noteskin, reverse, installed));
}

void FailCourseImmediately(System& sys) {
  if (sys.svc.style.play_mode() != PlayMode::Nonstop || sys.functions.call(fn::Workout::On)) return;
  SetHumansFailType(sys, "FailType_Immediate");
}

void SetUpWorkout(System& sys) {
  if (sys.functions.call(fn::Workout::On)) SetHumansFailType(sys, "FailType_Off");
}

// The Tutorial's song: the player's own noteskin and Mini, everything else fixed.
void SetUpTutorial(System& sys) {
  if (!sys.functions.call(fn::Tutorial::On)) return;
  GameOptions& options = sys.svc.options;
  for (PlayerNumber pn : kPlayers) {
    if (!sys.svc.players.is_human_player(pn)) continue;
    PlayerOptions o;
    o.noteskin = options.player_options(pn, ModsLevel::Preferred).noteskin;
    o.speed_type = 'C';
    o.speed = 150;
    o.set("Overhead", 1);
    o.fail_type = "FailType_Off";
    const double mini = std::strtod(sys.player(pn).ActiveModifiers.Mini.c_str(), nullptr);
    if (mini != 0) o.set("Mini", mini / 100);
    options.set_player_options(pn, ModsLevel::Stage, o);
  }
}

}  // namespace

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

void DefinePlayModeSeams(System& sys) {
  FunctionRegistry& f = sys.functions;
  f.define_default(fn::PlayModes::SetUpCpu, [&sys] { SetUpCpu(sys); });
  f.define_default(fn::PlayModes::FailCourseImmediately, [&sys] { FailCourseImmediately(sys); });
  f.define_default(fn::Workout::SetUpGameplay, [&sys] { SetUpWorkout(sys); });
  f.define_default(fn::Tutorial::SetUpGameplay, [&sys] { SetUpTutorial(sys); });
}

}  // namespace qlv
