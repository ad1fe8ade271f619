/*
 * Swaps the input callback and holds one redirection per player through resettable subscriptions.
 */
#include "songselect/input_capture.hpp"

#include <utility>

#include "platform/types.hpp"

namespace qlv {

void OverlayInputCapture::take(ScreenManager& screens, ScreenManager::InputCallback callback) {
  callback_.reset();
  callback_ = screens.add_input_callback(std::move(callback));
  for (PlayerNumber pn : kPlayers) {
    Subscription& redirected = redirected_[static_cast<std::size_t>(pn)];
    // A redirection still held from an earlier take is kept, not dropped and requested again.
    if (!redirected.active()) redirected = screens.redirect_input(pn);
  }
}

void OverlayInputCapture::give_back() {
  callback_.reset();
  for (Subscription& redirected : redirected_) redirected.reset();
}

}  // namespace qlv
