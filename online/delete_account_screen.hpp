#pragma once
// The account deletion page `ScreenQuorlavineDeleteAccount`: an account is deleted on the
// website by its owner, never by the game. The page hands that website page over as a QR code and
// as its address, and opens it in this device's browser where the device has one it may use (not
// a television, and not a machine players share, where the website would stay signed in for the
// next player). Back or Select return to the account page.

#include <string>

#include "online/context.hpp"

namespace qlv::online {

inline constexpr const char* kDeleteAccountScreen = "ScreenQuorlavineDeleteAccount";
inline constexpr const char* kAccountScreen = "ScreenQuorlavine";
inline constexpr const char* kDeletePath = "/settings/delete";

// The deletion page's address: the website's secure page.
std::string DeletionPage(const OnlineContext& cx);
// Whether this device opens the page in its own browser: not on a television (tvOS, Android TV),
// not in credit mode, and not on a machine players share.
bool OpensDeletionHere(const OnlineContext& cx);

// Where the panel's parts stand on a screen w x h.
struct DeleteLayout {
  double panel_w = 0, panel_h = 0, panel_y = 0;
  double qr = 0, qr_x = 0, qr_y = 0;  // the square's side and centre, from the panel's centre
  double text_x = 0, text_y = 0, text_w = 0;  // the address's left and top, the column's width
  double button_w = 0, button_h = 0, button_y = 0;
};
DeleteLayout LayOutDeletePage(double w, double h, bool portrait, double fingertip);

// The page's overlay and behaviour (a load step).
void InstallDeleteAccountScreen(const OnlineContext& cx);

}  // namespace qlv::online
