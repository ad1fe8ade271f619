#pragma once
// The two screens on which a local profile is linked to an outside score service,
// `ScreenQuorlavineGrooveStats` and `ScreenQuorlavineArrowCloud`: one design, a QR code of the
// service's approval page with the time left (and ArrowCloud's match code), then the words of
// how the link ended. The account page hands each its profile (`OutsideTargetOf`).
//
// Open here: only on a touch-first device that is no shared machine (not coin-operated and not
// paired with an arcade) is the approval page offered in this device's own browser; a shared
// machine shows only the QR code, so that no sign-in stays in its browser for the next player.
// Only an https address on the service's configured host is handed to the browser, and the
// approval addresses (which carry the link's code) are never written to the log.

#include <optional>
#include <string>

#include "online/context.hpp"
#include "online/website.hpp"

namespace qlv::online {

enum class OutsideService { GrooveStats, ArrowCloud };

// The hand-off: the profile's id (its folder's name under "/Save/LocalProfiles/"), its display
// name, and the screen to go back to ("ScreenQuorlavine" when empty). Read once as the screen's
// layer loads, never cleared.
struct OutsideTarget {
  std::string id, name, back;
};
std::optional<OutsideTarget>& OutsideTargetOf(const SystemSide& cx, OutsideService service);

// The status while the record shows an address, by the device's kind.
struct LinkDevice {
  bool touch_first = false;
  bool opens_here = false;  // touch-first and not a shared machine
};
LinkDevice ReadLinkDevice(const OnlineContext& cx);

// "%d:%02d" of whole seconds left, never below 0.
std::string TimeLeft(double seconds);

// The two screens' overlays and behaviours (a load step).
void InstallOutsideLinkScreens(const OnlineContext& cx);

}  // namespace qlv::online
