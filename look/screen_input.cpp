/*
 * Passes players' buttons and taps on to plain callbacks. A button event goes through guards
 * first, and the result says whether it was taken, not whether an action ran. What is registered
 * for input lasts as long as the caller keeps the subscriptions.
 */
#include "look/screen_input.hpp"

#include <string>
#include <utility>
#include <variant>

#include "platform/screens.hpp"
#include "platform/types.hpp"
#include "platform/value.hpp"
#include "scene/actor.hpp"

namespace qlv::Look {

void TakeEveryPlayersInput(ScreenManager& screens, std::function<bool(const InputEvent&)> input,
                           std::vector<Subscription>& into) {
  into.push_back(screens.add_input_callback(std::move(input)));
  for (PlayerNumber pn : kPlayers) into.push_back(screens.redirect_input(pn));
}

bool TakeMenuPress(const InputEvent& event, bool leaving, const MenuActions& actions) {
  const auto* press = std::get_if<ButtonEvent>(&event);
  if (!press || !press->PlayerNumber || press->GameButton.empty()) return false;
  // Tested before the action is looked up, so a screen on its way out still takes presses but
  // cannot act twice.
  if (press->type == PressType::Release || leaving) return true;
  const bool first = press->type == PressType::FirstPress;
  const std::string& b = press->GameButton;
  // Holding "MenuDown" runs `down` on each repeat, while a held "Start" finds no action and is
  // merely taken, so one press chooses once.
  const std::function<void()>* action = b == "MenuUp" || b == "Up"         ? &actions.up
                                        : b == "MenuDown" || b == "Down"   ? &actions.down
                                        : b == "MenuLeft" || b == "Left"   ? &actions.left
                                        : b == "MenuRight" || b == "Right" ? &actions.right
                                        : b == "Start" && first            ? &actions.start
                                        : b == "Back" && first             ? &actions.back
                                                                           : nullptr;
  if (action && *action) (*action)();
  return true;
}

void OnTouchTap(scene::Actor& root, std::function<void(double x, double y)> tap) {
  root.on("TouchTap", [tap = std::move(tap)](scene::Actor&, const Value& p) {
    const Value x = p.get("X"), y = p.get("Y");
    if (x.is_number() && y.is_number()) tap(x.as_number(), y.as_number());
  });
}

}  // namespace qlv::Look
