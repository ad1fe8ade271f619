#pragma once
// The card at the end of the credit roll (`ScreenCredits`), of the fallback layer (the common
// fonts and plain shapes only): where to send feedback, with the feedback page's QR code. It
// comes up once, when the roll has run out or at once on a Start during the roll; the roll fades
// out under it, and the screen ends on the next Start or 15 s later.

#include "online/context.hpp"

namespace qlv::online {

inline constexpr const char* kCreditsScreen = "ScreenCredits";
inline constexpr double kCreditsCardSeconds = 15;
inline constexpr double kCreditsRollFade = 0.3;
inline constexpr double kCreditsCardFade = 0.4;

void InstallCreditsCard(const OnlineContext& cx);

}  // namespace qlv::online
