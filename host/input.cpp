#include "host/input.hpp"

#include <utility>

#include "host/screen_manager.hpp"
#include "platform/messages.hpp"

namespace qlv::host {

void HostInput::press(PlayerNumber pn, const std::string& button) {
  queue(FirstPressOf(pn, button));
}

void HostInput::deliver(HostScreenManager& screens) {
  // Input that a screen causes while it handles an event waits for the next frame.
  std::vector<InputEvent> now = std::exchange(queued_, {});
  for (const InputEvent& event : now) {
    screens.input(event);
    const auto* touch = std::get_if<TouchEvent>(&event);
    if (touch && touch->kind == TouchEvent::Kind::Tap) {
      Value params = Value::table(true);
      params.as_table().set("X", touch->x);
      params.as_table().set("Y", touch->y);
      messages_.broadcast("TouchTap", params);
    }
  }
}

}  // namespace qlv::host
