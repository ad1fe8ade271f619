/*
 * Gathers the edits made while the keyboard is shown, in order, until TakeEdits hands them over
 * and leaves none behind.
 */
#include "host/devices/soft_keyboard.hpp"

#include <algorithm>
#include <utility>

namespace qlv::host {

std::vector<SoftKeyboardEdit> HostSoftKeyboard::TakeEdits() {
  return std::exchange(edits_, {});
}

void HostSoftKeyboard::set_available(bool available, double covered) {
  available_ = available;
  covered_ = std::clamp(covered, 0.0, 1.0);
  // Edits already made stay for TakeEdits.
  if (!available_) shown_ = false;
}

bool HostSoftKeyboard::edit(SoftKeyboardEdit e) {
  if (!shown_) return false;
  edits_.push_back(std::move(e));
  return true;
}

}  // namespace qlv::host
