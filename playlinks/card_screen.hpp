#pragma once
// The play-link card screen `ScreenQuorlavinePlayLink`: reads the play-link service's state,
// has the card words turn it into a card and the card layout draw it, turns buttons, keys and
// taps into the service's operations and the route's steps, and signs the game in with a pass
// the link brought. The two hold screens show the held card while a profile is saved or loaded.

#include "playlinks/context.hpp"

namespace qlv::playlinks {

inline constexpr double kRefreshSeconds = 0.1;
inline constexpr double kStartGuardSeconds = 0.3;
inline constexpr double kSilenceSeconds = 9;

// The screen's layers and behaviour, and the hold screens' held card (a load step).
void InstallCardScreens(const PlayLinksContext& cx);

}  // namespace qlv::playlinks
