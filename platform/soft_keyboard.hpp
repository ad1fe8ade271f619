#pragma once
// The device's on-screen keyboard, the product's native service `SoftKeyboard`: shown and put
// away on request, it collects what is typed on it as edits, taken in the order made, and
// reports how much of the screen it covers.

#include <optional>
#include <string>
#include <vector>

namespace qlv {

// One edit: Type "Text" with the characters typed in Text, "Backspace", or anything else for
// the keyboard's enter key.
struct SoftKeyboardEdit {
  std::string Type;
  std::string Text;
};

class SoftKeyboard {
 public:
  virtual ~SoftKeyboard() = default;
  // Whether the device has an on-screen keyboard.
  virtual bool Available() const = 0;
  virtual void SetShown(bool shown) = 0;
  // The edits made since the last call, in the order made.
  virtual std::vector<SoftKeyboardEdit> TakeEdits() = 0;
  // The share 0..1 of the screen's height covered now (0 while hidden or not known yet);
  // nothing on a build that cannot tell.
  virtual std::optional<double> CoveredFraction() const { return std::nullopt; }
};

}  // namespace qlv
