#include "host/screens/screen.hpp"

#include "host/clock.hpp"
#include "host/screen_manager.hpp"

namespace qlv::host {

HostScreen::HostScreen(std::string name, HostScreenManager& manager)
    : FrameActor(name),
      manager_(manager),
      screen_name_(std::move(name)),
      begin_tick_(manager.clock().ticks()),
      input_(std::make_shared<InputState>()) {}

HostScreen::~HostScreen() = default;

double HostScreen::elapsed() const {
  return TickClock::SecondsOf(manager_.clock().ticks() - begin_tick_);
}

void HostScreen::update(double) {
  Value after = manager_.metric(screen_name_, "AutoNext");
  if (!after.is_number() || auto_fired_) return;
  if (manager_.clock().ticks() - begin_tick_ >= TickClock::TicksIn(after.as_number())) {
    auto_fired_ = true;
    manager_.go_next();
  }
}

void HostScreen::press(PlayerNumber, const std::string& button) {
  if (button == "Start")
    manager_.go_next();
  else if (button == "Back")
    manager_.go_back();
}

Subscription HostScreen::add_input_callback(ScreenManager::InputCallback callback) {
  return input_->callbacks.add(std::move(callback));
}

bool HostScreen::offer_to_callbacks(const InputEvent& event) const {
  return input_->callbacks.call_until_taken(event);
}

Subscription HostScreen::redirect(PlayerNumber pn) {
  const auto side = static_cast<std::size_t>(pn);
  ++input_->redirections[side];
  // Once the screen is gone there is nothing left to give back.
  std::weak_ptr<InputState> weak = input_;
  return Subscription([weak, side] {
    if (auto state = weak.lock()) --state->redirections[side];
  });
}

bool HostScreen::redirected(PlayerNumber pn) const {
  return input_->redirections[static_cast<std::size_t>(pn)] > 0;
}

}  // namespace qlv::host
