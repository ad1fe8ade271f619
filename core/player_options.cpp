#include "core/player_options.hpp"

#include <cmath>
#include <cstdlib>

#include "core/game_mode.hpp"
#include "core/system.hpp"

namespace qlv {
namespace {

// The engine's options as song selection puts the kept ones back over them: the kept speed,
// modifiers and noteskin (a kept noteskin of none, the game's usual one, leaves the engine's),
// everything else as it stands.
PlayerOptions PutBack(const PlayerOptions& kept, PlayerOptions now) {
  now.speed_type = kept.speed_type;
  now.speed = kept.speed;
  now.mods = kept.mods;
  if (!kept.noteskin.empty()) now.noteskin = kept.noteskin;
  return now;
}

// The engine's preferred options with the machine's fail type and the windows the player is
// judged by.
void SetPreferred(System& sys, PlayerNumber pn, PlayerOptions o) {
  o.timing_windows = EngineTimingWindows(sys, pn);
  o.fail_type = GetDefaultFailType(sys);
  sys.svc.options.set_player_options(pn, ModsLevel::Preferred, o);
}

}  // namespace

std::array<bool, 5> EngineTimingWindows(const System& sys, PlayerNumber pn) {
  if (sys.global().GameMode == "ITG") return {true, true, true, true, true};
  return sys.player(pn).ActiveModifiers.TimingWindows;
}

void SetTimingWindows(System& sys, PlayerNumber pn, const std::array<bool, 5>& windows) {
  sys.player(pn).ActiveModifiers.TimingWindows = windows;
  PlayerOptions o = sys.svc.options.player_options(pn, ModsLevel::Preferred);
  o.timing_windows = EngineTimingWindows(sys, pn);
  sys.svc.options.set_player_options(pn, ModsLevel::Preferred, o);
}

double OptionNumber(std::string_view text, std::string_view unit) {
  const std::string s(text);
  char* end = nullptr;
  const double n = std::strtod(s.c_str(), &end);
  if (end == s.c_str() || !std::isfinite(n)) return 0;
  const std::string_view rest(end);
  return rest.empty() || rest == unit ? n : 0;
}

void LoadStoredOptions(System& sys, PlayerNumber pn, const std::string& text) {
  // The file's text is the one options text the system reads: the engine reads it.
  GameOptions& options = sys.svc.options;
  options.set_player_options_text(pn, ModsLevel::Preferred, text);
  SetPreferred(sys, pn, options.player_options(pn, ModsLevel::Preferred));
  KeepStoredOptions(sys, pn);
}

std::optional<std::string> StoredOptionsText(const System& sys,
                                             const std::optional<PlayerOptions>& kept) {
  if (!kept) return std::nullopt;
  return sys.svc.options.options_text(*kept);
}

void RestoreStoredOptions(System& sys, PlayerNumber pn) {
  const std::optional<PlayerOptions>& kept = sys.player(pn).KeptOptions;
  if (!kept) return;
  const PlayerOptions& now = sys.svc.options.player_options(pn, ModsLevel::Preferred);
  const PlayerOptions back = PutBack(*kept, now);
  if (back == now && kept->fail_type == now.fail_type) return;
  SetPreferred(sys, pn, back);
}

void KeepStoredOptions(System& sys, PlayerNumber pn) {
  sys.player(pn).KeptOptions = sys.svc.options.player_options(pn, ModsLevel::Preferred);
}

}  // namespace qlv
