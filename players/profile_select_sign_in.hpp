#pragma once
// What profile selection asks of its sign-in panels (`QLV.ProfileSignIn`): one module per
// visit of the screen, made as the screen is built and before the side panels, so every
// side's state starts empty with each screen. A build without sign-in panels defines no
// `fn::ProfileSignIn::Load`; the screen then skips everything about signing in.
//
// The panel `Panel(pn)` makes is placed as the child "SignIn" of the side's frame ("P1Frame",
// "P2Frame"), over its list panel "ScrollerFrame", beside the SIGN IN button "SignInButton"
// (which answers the command "SignIn" {open}). While it is open the screen hands the side's
// first presses to `Input` and its taps on the panel to `Tap`; the screen reads `Result` as it
// finishes and drops a side's result when the side takes its choice back.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/overridable.hpp"
#include "platform/input.hpp"
#include "platform/types.hpp"

namespace qlv {
class System;
namespace scene {
class Frame;
}
}  // namespace qlv

namespace qlv::ProfileSignIn {

// A side that signed in on this screen.
struct SignInResult {
  // The local profile the side plays (kept for the account just now, or already linked to it);
  // nothing when the profile comes for this game only, after the screen.
  std::optional<std::string> id;
  std::string name;  // that profile's display name, else the account's name
};

// Called once the side has signed in and its profile is prepared, with the name to show.
using Ready = std::function<void(PlayerNumber pn, std::optional<std::string> name)>;

class Module {
 public:
  virtual ~Module() = default;
  virtual bool IsOpen(PlayerNumber pn) const = 0;
  // Opens the side's panel and begins a code.
  virtual void Open(PlayerNumber pn, Ready ready) = 0;
  // Cancels the attempt, forgets the side's result and closes the panel.
  virtual void Close(PlayerNumber pn) = 0;
  // Refused while the side's profile is being brought; else the cancel sound and Close.
  virtual void Back(PlayerNumber pn) = 0;
  // A first press of a side whose panel is open.
  virtual void Input(const ButtonEvent& event) = 0;
  // A tap on the side's open panel; true when it was used.
  virtual bool Tap(PlayerNumber pn, double x, double y) = 0;
  // The side's panel, named "SignIn", hidden until opened.
  virtual std::unique_ptr<scene::Frame> Panel(PlayerNumber pn) = 0;

  // By side: set once the side has signed in on this screen.
  std::array<std::optional<SignInResult>, 2> Result{};
  std::optional<SignInResult>& result(PlayerNumber pn) {
    return Result[static_cast<std::size_t>(pn)];
  }
};

// Makes the module for one visit of the screen.
inline constexpr Overridable<std::shared_ptr<Module>()> Load{"QLV.ProfileSignIn"};

}  // namespace qlv::ProfileSignIn
