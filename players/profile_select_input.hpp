#pragma once
// Profile selection's buttons and taps: joining (with credits on a coin-operated machine),
// scrolling each side's list, choosing, taking a choice back, unjoining (with a refund), moving
// a controller to the other side before it joins, and handing an open sign-in panel its side's
// buttons and taps. Once every joined side has chosen, the screen's end begins.
//
// Two sides never play one local profile: a choice (from the list or through a sign-in) of the
// profile the other, ready side plays is refused.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/input.hpp"
#include "platform/types.hpp"

namespace qlv::SelectProfile {

struct Screen;

class Input {
 public:
  // Made as the screen starts taking input: a joined side begins not ready, any other ready.
  explicit Input(Screen& screen);

  // The screen's input callback: true only when it moved a controller (`ChooseSide`).
  bool InputHandler(const InputEvent& event);
  // A tap at a screen point; true when it was used.
  bool TapHandler(double x, double y);
  // The side has made its choice (also the sign-in's callback, with the profile's name).
  void Ready(PlayerNumber pn, std::optional<std::string> name = std::nullopt);
  // Opens the sign-in for a side whose list opens on the sign-in row.
  void SignInFirst(PlayerNumber pn);

  bool ready(PlayerNumber pn) const { return ready_[Index(pn)]; }
  bool busy(PlayerNumber pn) const { return busy_[Index(pn)]; }
  bool finished() const { return finished_; }

  // The button handlers, by game button, for the event's side.
  void Start(PlayerNumber pn);
  void Back(PlayerNumber pn);
  void Move(PlayerNumber pn, int delta);

 private:
  static std::size_t Index(PlayerNumber pn) { return static_cast<std::size_t>(pn); }
  bool ChooseSide(const ButtonEvent& event);
  void Choose(PlayerNumber pn);
  bool Join(PlayerNumber pn);
  void OpenSignIn(PlayerNumber pn);

  Screen& screen_;
  // Callbacks that come later (a kept profile's refresh) do nothing once the input is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::array<bool, 2> ready_{true, true};
  std::array<bool, 2> busy_{false, false};
  bool finished_ = false;
};

}  // namespace qlv::SelectProfile
