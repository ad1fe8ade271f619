#pragma once
// The input that reaches the host between frames, held until the next frame's input step
// hands it to the top screen.

#include <string>
#include <vector>

#include "platform/types.hpp"

namespace qlv::host {

class HostScreenManager;

class HostInput {
 public:
  // A first press of a game button ("Start", "Back", "Select", "MenuLeft", ...).
  void press(PlayerNumber pn, std::string button) { queued_.push_back({pn, std::move(button)}); }
  // Hands everything queued to the top screen, in the order it came.
  void deliver(HostScreenManager& screens);
  std::size_t queued() const { return queued_.size(); }

 private:
  struct Press {
    PlayerNumber pn;
    std::string button;
  };
  std::vector<Press> queued_;
};

}  // namespace qlv::host
