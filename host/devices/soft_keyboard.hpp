#pragma once
// The host's on-screen keyboard: absent until a scenario makes it available (and says what share
// of the screen it covers once shown); while it is shown, what the scenario types and its
// Backspace and Enter keys are the keyboard's edits instead of key presses.

#include <optional>
#include <string>
#include <vector>

#include "platform/soft_keyboard.hpp"

namespace qlv::host {

class HostSoftKeyboard : public SoftKeyboard {
 public:
  bool Available() const override { return available_; }
  void SetShown(bool shown) override { shown_ = available_ && shown; }
  std::vector<SoftKeyboardEdit> TakeEdits() override;
  std::optional<double> CoveredFraction() const override { return shown_ ? covered_ : 0.0; }

  // ---- What a scenario does with it
  void set_available(bool available, double covered = 0);
  bool shown() const { return shown_; }
  // An edit made on the keyboard while it is shown; false (nothing kept) while it is hidden.
  bool edit(SoftKeyboardEdit e);

 private:
  bool available_ = false;
  bool shown_ = false;
  double covered_ = 0;
  std::vector<SoftKeyboardEdit> edits_;
};

}  // namespace qlv::host
