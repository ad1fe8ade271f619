#pragma once
// How a screen in the one screen form (look/screen_form.hpp) takes the players' buttons and the
// taps on it: every player's buttons go to its input handler while it is up, and each tap the
// touch controls tell of goes to its tap handler with the tap's point. Both hold the screen
// weakly: once it is gone they do nothing.

#include <functional>
#include <memory>
#include <vector>

#include "platform/input.hpp"
#include "platform/subscription.hpp"

namespace qlv {
class ScreenManager;
namespace scene {
class Actor;
}
}  // namespace qlv

namespace qlv::Look {

// Every player's input is redirected to the screen and each input event goes to `input` first,
// while the subscriptions added to `into` last.
void TakeEveryPlayersInput(ScreenManager& screens, std::function<bool(const InputEvent&)> input,
                           std::vector<Subscription>& into);
// Each "TouchTap" {X, Y} `root` hears goes to `tap`; one without a point is passed over.
void OnTouchTap(scene::Actor& root, std::function<void(double x, double y)> tap);

// What a list of rows does with a player's menu buttons: a direction on each press (held ones
// repeating), Start and Back on first presses only; a missing action does nothing.
struct MenuActions {
  std::function<void()> up, down, left, right, start, back;
};
// Hands a player's button to its action. Releases, other buttons and every press once the screen
// is leaving are taken and do nothing; false for input that is not a player's button.
bool TakeMenuPress(const InputEvent& event, bool leaving, const MenuActions& actions);

// The same for a screen object, its `input` answering for it while it lives (false once gone).
template <typename Screen>
void TakeEveryPlayersInput(ScreenManager& screens, const std::shared_ptr<Screen>& screen,
                           bool (Screen::*input)(const InputEvent&),
                           std::vector<Subscription>& into) {
  TakeEveryPlayersInput(
      screens,
      [weak = std::weak_ptr<Screen>(screen), input](const InputEvent& event) {
        const std::shared_ptr<Screen> live = weak.lock();
        return live && ((*live).*input)(event);
      },
      into);
}
template <typename Screen>
void OnTouchTap(scene::Actor& root, const std::shared_ptr<Screen>& screen,
                void (Screen::*tap)(double, double)) {
  OnTouchTap(root, [weak = std::weak_ptr<Screen>(screen), tap](double x, double y) {
    if (const std::shared_ptr<Screen> live = weak.lock()) ((*live).*tap)(x, y);
  });
}

}  // namespace qlv::Look
