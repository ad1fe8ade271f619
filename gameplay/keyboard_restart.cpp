/*
 * Turns a held left Ctrl followed by R into a restart of the stage. AddKeyboardRestart checks the
 * preferences once, when it is called; from then on each key event passes through
 * RestartKeyPressed, which keeps the Ctrl state in the shared flags, and a completed pair reaches
 * RestartStage.
 */
#include "gameplay/keyboard_restart.hpp"

#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "gameplay/gameplay_layers.hpp"

namespace qlv {

bool RestartKeyPressed(bool& left_ctrl_held, const KeyEvent& event) {
  if (event.key == kLeftCtrlKey) {
    if (event.type == PressType::FirstPress) left_ctrl_held = true;
    if (event.type == PressType::Release) left_ctrl_held = false;
    return false;
  }
  return event.key == kRestartKey && event.type == PressType::FirstPress && left_ctrl_held;
}

bool KeyboardRestartAllowed(const System& sys) {
  return ThemePrefBool(sys, "KeyboardFeatures") && EnginePrefBool(sys, "EventMode") &&
         !sys.svc.style.is_course_mode();
}

void RestartStage(System& sys) {
  // A screen already on its way out is restarted by nothing more: the restart is taken once.
  if (!sys.svc.screens.next_screen_name().empty()) return;
  sys.svc.screens.go_back_to(sys.branch.ask("GameplayScreen"));
}

Subscription AddKeyboardRestart(System& sys, GameplayFlags& flags) {
  if (!KeyboardRestartAllowed(sys)) return {};
  // A hold left over from an earlier screen would otherwise let R restart on its own.
  flags.left_ctrl_held = false;
  GameplayFlags* held = &flags;
  return sys.svc.screens.add_input_callback([&sys, held](const InputEvent& event) {
    const auto* key = std::get_if<KeyEvent>(&event);
    // The key is followed before the money match is checked, so the Ctrl state stays current while
    // restarts are refused.
    if (key && RestartKeyPressed(held->left_ctrl_held, *key) && !held->money_match)
      RestartStage(sys);
    return false;
  });
}

}  // namespace qlv
