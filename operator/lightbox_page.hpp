#pragma once
// The lightbox page (`ScreenQuorlavineLightbox`): how the RGB lightbox is connected, the light
// show on or off, whether one on the network is used, its brightness, putting a lightbox on USB
// onto a Wi-Fi network, its address by hand, and taking it over from another game. Its texts are
// fixed English texts. The network's password typed here goes to the lights service as a plain
// value; the lightbox's own access point's factory password is an engine preference.

#include <string>
#include "operator/context.hpp"

namespace qlv::LightboxPage {

// The engine preference holding the factory password of the lightbox firmware's own access
// point (the host's default is the firmware's).
inline constexpr const char* kAccessPointPasswordPref = "LightboxAccessPointPassword";

// The brightness after a Left (-1) or Right (+1): steps of 16, held to 16 to 255.
int Stepped(int brightness, int direction);
// The brightness as a percentage of 255, rounded.
std::string Percent(int brightness);

void InstallLightboxPage(const OperatorContext& cx);

}  // namespace qlv::LightboxPage
