#pragma once
// What the look uses of play links (a card that opens one song from the website): whether a
// card stands on the screen, whether a message held meanwhile may show, and whether a card is
// being held on its way to the song. Until play links are part of the system no card ever
// comes up: the stock definitions answer from the top screen's name alone, and the play-link
// subsystem defines them again over these.

#include "core/overridable.hpp"

namespace qlv {

class System;

namespace fn::PlayLink {
// Whether a play link's card stands on the screen: the top screen is one of the card's screens
// (its name begins "ScreenQuorlavinePlayLink"); between two screens, the last answer again.
inline constexpr Overridable<bool()> CardUp{"QLV.PlayLink.CardUp"};
// Whether a message held while a card stood may show now: never while a card is up or no
// screen is on top, else unless the top screen plays a song.
inline constexpr Overridable<bool()> CardGone{"QLV.PlayLink.CardGone"};
// Whether the card is held on its way to the song (its action taken), until a card screen
// next comes on.
inline constexpr Overridable<bool()> Holding{"QLV.PlayLink.holding"};
}  // namespace fn::PlayLink

namespace PlayLink {

// The stock definitions.
void DefinePlayLinkServices(System& sys);

bool CardUp(const System& sys);
bool CardGone(const System& sys);
bool Holding(const System& sys);

}  // namespace PlayLink
}  // namespace qlv
