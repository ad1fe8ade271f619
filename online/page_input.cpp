/*
 * Turns a page's button events into leave or go calls, claims its taps, and tests a point against
 * a drawn button.
 */
#include "online/page_input.hpp"

#include <string>

#include "look/common_sound.hpp"
#include "platform/touch_controls.hpp"
#include "scene/frame.hpp"

namespace qlv::online {

bool PageButtons(const InputEvent& event, bool leaving, const std::function<void()>& leave,
                 const std::function<void()>& go) {
  if (!std::holds_alternative<ButtonEvent>(event)) return false;
  const ButtonEvent* press = FirstPress(event);
  // Taken, not passed on, so that no button event reaches the screen behind the page, even while
  // it is leaving.
  if (!press || leaving) return true;
  const std::string& b = press->GameButton;
  if (b == "Back" || b == "Select") {
    PlayCommonSound("cancel");
    leave();
  } else if (b == "Start" || b == "Center") {
    go();
  }
  return true;
}

bool TakeTap(const OnlineContext& cx, bool leaving) {
  if (leaving) return false;
  if (cx.touch) cx.touch->SetGestureHandled();
  return true;
}

bool Pressed(const scene::Frame* button, double x, double y) {
  if (!button || !button->is_drawn()) return false;
  // A button without a "Hit" child can't be pressed.
  const scene::Actor* hit = button->child("Hit");
  return hit && hit->hit(x, y);
}

}  // namespace qlv::online
