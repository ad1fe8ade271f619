#pragma once
// The credit sign-in screen `ScreenQuorlavineCredit`: on a cabinet in credit mode, once a credit
// and before its first song selection, each joined player signs in with a phone for this credit
// only (a QR code and a code on their own panel), or presses Start or Back to play as a guest.
// The screen moves on once every panel has decided, or after 90 s, to the song selection the
// game would have gone to, and marks the credit as asked.

#include "core/screen_names.hpp"
#include "online/context.hpp"

namespace qlv::online {

inline constexpr const char* kCreditScreen = kScreenQuorlavineCredit;
inline constexpr const char* kCreditSection = kScreenQuorlavineCredit;
inline constexpr double kCreditLimitSeconds = 90;
inline constexpr double kAfterGuestSeconds = 0.8, kAfterSignInSeconds = 1.2;

// The panels' places for a screen w x h: each panel's centre (from the screen's top left) and
// size, and the QR code's side, for `count` panels (1 or 2) standing below `top`.
struct CreditLayout {
  double panel_w = 0, panel_h = 0, square = 0;
  double x[2] = {0, 0}, y[2] = {0, 0};
};
CreditLayout LayOutCredit(double w, double h, bool portrait, int count, double top);

// The overlay and the screen's behaviour (a load step).
void InstallCreditScreen(const OnlineContext& cx);

}  // namespace qlv::online
