#include "core/player_options.hpp"

#include "core/game_mode.hpp"
#include "core/play_helpers.hpp"
#include "core/system.hpp"

namespace qlv {
namespace {

// The engine's preferred options from a text, with the machine's fail type and the windows the
// player is judged by.
void ApplyText(System& sys, PlayerNumber pn, const std::string& text) {
  GameOptions& options = sys.svc.options;
  options.set_player_options_text(pn, ModsLevel::Preferred, text);
  PlayerOptions o = options.player_options(pn, ModsLevel::Preferred);
  o.timing_windows = EngineTimingWindows(sys, pn);
  o.fail_type = GetDefaultFailType(sys);
  options.set_player_options(pn, ModsLevel::Preferred, o);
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

void LoadStoredOptions(System& sys, PlayerNumber pn, const std::string& text) {
  ApplyText(sys, pn, text);
  sys.player(pn).PlayerOptionsString =
      sys.svc.options.player_options_text(pn, ModsLevel::Preferred);
}

void RestoreStoredOptions(System& sys, PlayerNumber pn) {
  const std::optional<std::string>& stored = sys.player(pn).PlayerOptionsString;
  if (!stored || *stored == sys.svc.options.player_options_text(pn, ModsLevel::Preferred)) return;
  ApplyText(sys, pn, *stored);
}

void KeepStoredOptions(System& sys, PlayerNumber pn) {
  sys.player(pn).PlayerOptionsString =
      sys.svc.options.player_options_text(pn, ModsLevel::Preferred);
}

}  // namespace qlv
