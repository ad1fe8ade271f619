#pragma once
// How an overlay of song selection takes every player's input away from the engine's wheel and
// gives it back: its callback on the top screen (never installed twice), and the engine's own
// handling of both player numbers' buttons off, joined or not, while it holds them.

#include <array>

#include "platform/screens.hpp"
#include "platform/subscription.hpp"

namespace qlv {

class OverlayInputCapture {
 public:
  // Takes the input with this callback; a callback this capture installed before is removed
  // first, and the redirection stays on through the swap, so no press reaches the wheel between
  // two owners.
  void take(ScreenManager& screens, ScreenManager::InputCallback callback);
  // Removes the callback and gives both players' buttons back to the engine.
  void give_back();
  bool holding() const { return callback_.active(); }

 private:
  Subscription callback_;
  std::array<Subscription, 2> redirected_;
};

}  // namespace qlv
