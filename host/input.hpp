#pragma once
// The input that reaches the host between frames, held until the next frame's input step hands
// it to the top screen in the order it came. A tap is also the touch controls' broadcast
// "TouchTap" {X, Y}, in screen coordinates.

#include <string>
#include <vector>

#include "platform/input.hpp"

namespace qlv {
class MessageBus;
}

namespace qlv::host {

class HostScreenManager;

class HostInput {
 public:
  explicit HostInput(MessageBus& messages) : messages_(messages) {}

  void queue(InputEvent event) { queued_.push_back(std::move(event)); }
  // A first press of a game button ("Start", "Back", "Select", "MenuLeft", ...) on that
  // player's side.
  void press(PlayerNumber pn, const std::string& button);
  void tap(double x, double y) { queue(TouchEvent{TouchEvent::Kind::Tap, x, y}); }

  // The frame's input step.
  void deliver(HostScreenManager& screens);
  std::size_t queued() const { return queued_.size(); }

 private:
  MessageBus& messages_;
  std::vector<InputEvent> queued_;
};

}  // namespace qlv::host
