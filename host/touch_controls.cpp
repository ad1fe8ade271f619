/*
 * Keeps touch buttons by name, the set of names held down and the answers given to the torch
 * question. hold() marks a name as pressed, and advance() then adds the passing time to that
 * button until it is released.
 */
#include "host/touch_controls.hpp"

#include <algorithm>

namespace qlv::host {
namespace {

constexpr std::string_view kOperations[] = {"GetButtons",        "SetThemeDrawsButtons",
                                            "SetGestureHandled", "SetTorchQuestionArea",
                                            "AnswerTorchLights", "MouseActsAsTouch"};

}  // namespace

HostTouchControls::HostTouchControls() = default;

// An operation is offered when it is in the list above and has not been withdrawn.
bool HostTouchControls::offers(std::string_view operation) const {
  return std::find(std::begin(kOperations), std::end(kOperations), operation) !=
             std::end(kOperations) &&
         !withdrawn_.contains(operation);
}

void HostTouchControls::SetTorchQuestionArea(double left, double top, double right, double bottom) {
  area_ = {left, top, right, bottom};
}

void HostTouchControls::AnswerTorchLights(bool yes) {
  answers_.push_back(yes);
  if (TouchButton* torch = button("Torch")) {
    // Either answer closes the question, but a no leaves the light as it was.
    torch->Asked = false;
    torch->TakesYes.reset();
    if (yes) torch->On = true;
  }
}

TouchButton HostTouchControls::corner(std::string name, double left, double right, double top,
                                      double bottom) {
  TouchButton b;
  b.Name = std::move(name);
  b.Left = left;
  b.Right = right;
  b.Top = top;
  b.Bottom = bottom;
  return b;
}

void HostTouchControls::set_button(const TouchButton& b) {
  // Names stay unique: a known button is overwritten in its place, its Held time included.
  if (TouchButton* old = button(b.Name)) {
    *old = b;
    return;
  }
  buttons_.push_back(b);
}

void HostTouchControls::remove_button(const std::string& name) {
  std::erase_if(buttons_, [&](const TouchButton& b) { return b.Name == name; });
  held_.erase(name);
}

TouchButton* HostTouchControls::button(const std::string& name) {
  auto it = std::find_if(buttons_.begin(), buttons_.end(),
                         [&](const TouchButton& b) { return b.Name == name; });
  // The pointer leads into buttons_, so it must not be kept after that button is removed.
  return it == buttons_.end() ? nullptr : &*it;
}

void HostTouchControls::hold(const std::string& name, bool held) {
  if (held) {
    // The name need not have a button yet; one added later under it counts time from the next
    // advance().
    held_.insert(name);
    return;
  }
  held_.erase(name);
  if (TouchButton* b = button(name)) b->Held = 0;
}

void HostTouchControls::advance(double dt) {
  for (TouchButton& b : buttons_)
    if (held_.contains(b.Name)) b.Held += dt;
}

}  // namespace qlv::host
