#include "host/input.hpp"

#include <utility>

#include "host/screen_manager.hpp"

namespace qlv::host {

void HostInput::deliver(HostScreenManager& screens) {
  // Input that a screen causes while it handles a press waits for the next frame.
  std::vector<Press> now = std::exchange(queued_, {});
  for (const Press& p : now) screens.press(p.pn, p.button);
}

}  // namespace qlv::host
