/*
 * Keeps the buttons in a list searched by name, and their holds apart from them under the same
 * names. hold() starts or ends a hold, advance() ages it and copies its age into the button, and
 * take_touch_down() uses up its beginning. SetBackButton and restore_back_button work as a pair
 * around one saved copy of the Back. A pointer from button() lasts only until a button is added or
 * removed.
 */
#include "host/devices/touch_controls.hpp"

#include <algorithm>
#include <utility>

namespace qlv::host {
namespace {

constexpr std::string_view kOperations[] = {
    "GetButtons",        "SetThemeDrawsButtons", "SetGestureHandled", "SetTorchQuestionArea",
    "AnswerTorchLights", "MouseActsAsTouch",     "SetBackButton",     "GetPadArea",
    "IsActive",          "PulseButton"};

}  // namespace

HostTouchControls::HostTouchControls() = default;

bool HostTouchControls::offers(std::string_view operation) const {
  // An operation missing from the list is refused, whether or not it was withdrawn.
  return std::find(std::begin(kOperations), std::end(kOperations), operation) !=
             std::end(kOperations) &&
         !withdrawn_.contains(operation);
}

void HostTouchControls::PulseButton(PlayerNumber pn, const std::string& button) {
  if (pulse_) pulse_(pn, button);
}

void HostTouchControls::SetTorchQuestionArea(double left, double top, double right, double bottom) {
  area_ = {left, top, right, bottom};
}

void HostTouchControls::AnswerTorchLights(bool yes) {
  // The answer is kept even when there is no "Torch" button to update.
  answers_.push_back(yes);
  if (TouchButton* torch = button("Torch")) {
    torch->Asked = false;
    torch->TakesYes.reset();
    // A no ends the question but leaves the light as it was.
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
  // Replacing in place keeps the button's position in the list.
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
  return it == buttons_.end() ? nullptr : &*it;
}

void HostTouchControls::hold(const std::string& name, bool held) {
  if (held) {
    // Only a new hold enters the map, so holding a button already held neither restarts its age
    // nor counts as another touch-down.
    if (held_.try_emplace(name).second) touched_down_.insert(name);
    return;
  }
  held_.erase(name);
  touched_down_.erase(name);
  // advance() no longer reaches a button let go, so its age is cleared here.
  if (TouchButton* b = button(name)) b->Held = 0;
}

void HostTouchControls::advance(double dt) {
  for (auto& [name, held] : held_) {
    held.advance(dt);
    // A hold may have no button of its name; it ages all the same, and a button added later picks
    // the age up here.
    if (TouchButton* b = button(name)) b->Held = held.seconds();
  }
}

bool HostTouchControls::take_touch_down(const std::string& name) {
  return touched_down_.erase(name) > 0;
}

void HostTouchControls::SetBackButton(double left, double top, double right, double bottom) {
  TouchButton* back = button("Back");
  // Only the first move saves the Back. However often it moves after that, restoring goes back to
  // where it first stood.
  if (!moved_back_) moved_back_.emplace(back ? std::optional<TouchButton>(*back) : std::nullopt);
  // Starting from a copy keeps the rest of the button, such as whether it is on or held.
  TouchButton moved = back ? *back : corner("Back", left, right, top, bottom);
  moved.Left = left;
  moved.Top = top;
  moved.Right = right;
  moved.Bottom = bottom;
  set_button(moved);
}

void HostTouchControls::restore_back_button() {
  if (!moved_back_) return;
  // Emptying the saved copy makes a second restore do nothing and lets the next move save afresh.
  const std::optional<TouchButton> before = *std::exchange(moved_back_, std::nullopt);
  TouchButton* back = button("Back");
  if (!before) {
    std::erase_if(buttons_, [](const TouchButton& b) { return b.Name == "Back"; });
    return;
  }
  TouchButton restored = *before;
  // The age is taken from the Back as it is now, so a finger held through the restore does not
  // jump back to its age at the move.
  if (back) restored.Held = back->Held;
  set_button(restored);
}

}  // namespace qlv::host
