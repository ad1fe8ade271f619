#pragma once
// The product's native touch service: the engine's corner buttons as it reports them, the
// marking of a tap or drag as used, the light-switch question and whether the mouse acts as a
// finger. Each operation is tested for with `offers` before it is called; a build may lack any.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.hpp"

namespace qlv {

// One of the engine's touch corner buttons, in theme units.
struct TouchButton {
  std::string Name;  // "Back", "MenuButtons", "Torch"
  double Left = 0, Right = 0, Top = 0, Bottom = 0;
  double Held = 0;  // seconds held; 0 when it is not
  bool On = false;
  bool Asked = false;            // "Torch": the engine asks whether to turn the light on
  std::string Light;             // "Torch": "Lid", "Keys", "LidKeys" or a camera light
  std::optional<bool> TakesYes;  // "Torch" while asking; absent counts as true
};

// The on-screen dance pad during gameplay, in theme units: it lies from its top to the screen's
// foot between its left and right edges.
struct PadArea {
  double Left = 0, Top = 0, Right = 0;
  friend bool operator==(const PadArea&, const PadArea&) = default;
};

class TouchControls {
 public:
  virtual ~TouchControls() = default;
  // Whether this build has the operation of that name ("GetButtons", "SetGestureHandled",
  // "SetTorchQuestionArea", "MouseActsAsTouch", ...).
  virtual bool offers(std::string_view operation) const = 0;

  // The buttons as they stand, lent until the next change to them (read every frame: no copy).
  virtual const std::vector<TouchButton>& GetButtons() const = 0;
  // From now on the theme draws the corner buttons; the engine still takes their touches.
  virtual void SetThemeDrawsButtons(bool on) = 0;
  // Marks the tap or drag in progress as used: the touch layer takes no action of its own on it.
  virtual void SetGestureHandled() = 0;
  virtual void SetTorchQuestionArea(double left, double top, double right, double bottom) = 0;
  virtual void AnswerTorchLights(bool yes) = 0;
  virtual bool MouseActsAsTouch() const = 0;
  // From now on the engine's touch Back is that rectangle (screen units): its touches count as
  // the engine's Back, until the screen that moved it ends.
  virtual void SetBackButton(double left, double top, double right, double bottom) = 0;
  // Where the on-screen pad lies now; nothing while no pad shows ("GetPadArea").
  virtual std::optional<PadArea> GetPadArea() const { return std::nullopt; }
  // Whether touch is in use on this device now ("IsActive").
  virtual bool IsActive() const { return false; }
  // A press and release of that player's game button, delivered to the screen as if pressed
  // ("PulseButton").
  virtual void PulseButton(PlayerNumber /*pn*/, const std::string& /*button*/) {}
};

}  // namespace qlv
