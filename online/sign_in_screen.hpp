#pragma once
// The sign-in screen `ScreenQuorlavineSignIn`: the player scans its QR code with a phone (or
// types its code on the service's "/link" page, or on a phone opens the approval page right
// here) and approves; what follows depends on what the sign-in is for, handed over in
// `QLV.SignInTarget` (`SignInTargetOf`): a profile of the player's own made and linked here
// (add), a local profile linked (dir), or a side signed in for this game (pn, remote: the
// account's profile brought). The overlay takes the screen over completely and leaves by itself
// to the target's way back.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include "core/screen_names.hpp"
#include "online/context.hpp"

namespace qlv::online {

inline constexpr const char* kSignInScreen = kScreenQuorlavineSignIn;
inline constexpr const char* kSignInSection = kScreenQuorlavineSignIn;

// `QLV.SignInTarget`: set by the caller each time before it goes to the screen, read once as
// the screen is built; the screen never clears it.
struct SignInScreenTarget {
  bool add = false;                  // a profile of the player's own, kept with the sign-in
  bool remote = false;               // with pn: the account's profile is brought for this game
  std::optional<std::string> dir{};  // the local profile to link ("/Save/LocalProfiles/<Id>/")
  std::optional<std::string> name{};
  std::optional<std::string> pn{};  // "P1" or "P2": the side signed in for this game
  // The way back: a step answering a screen (asked as the screen leaves), else a screen name,
  // else "ScreenQuorlavine".
  std::function<std::string()> back_step{};
  std::string back{};
};
std::optional<SignInScreenTarget>& SignInTargetOf(const SystemSide& cx);

// The target without a hand-off: the master player's local profile to link, else the side for
// this game; an empty target when the master player is not joined.
SignInScreenTarget DefaultSignInTarget(const OnlineContext& cx);

// Facts fixed as the screen is built.
struct SignInDevice {
  bool phone = false;       // iOS, or Android but not Android TV
  bool opens_here = false;  // a phone that is not a claimed arcade machine
  bool touch_first = false;
  std::string try_again;  // "Tap to try again." or "Press Start to try again."
};
SignInDevice ReadSignInDevice(const OnlineContext& cx);

// The screen's layout for a screen w x h: the panel and the code square.
struct SignInLayout {
  double panel_w = 0, panel_h = 0, square = 0;
};
SignInLayout LayOutSignIn(double w, double h, bool portrait, bool phone);

// The overlay and the screen's behaviour (a load step).
void InstallSignInScreen(const OnlineContext& cx);

}  // namespace qlv::online
