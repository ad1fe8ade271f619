#pragma once
// The song's card as the screens before the stage carry it: song selection puts it up as a song
// is chosen, the player options lift it away and drop it back on the way to the song. The card
// itself is the stage's (`QLV.Intro.TitleCard`): it defines the function as it loads, and a
// system without a stage has no card, so those screens only darken.

#include <memory>

#include "core/overridable.hpp"

namespace qlv {
class System;
namespace scene {
class Frame;
}

namespace fn::Intro {
// The card, named "TitleCard", centred on the screen, with the commands "Refresh", "Appear",
// "Settle" and "Burst".
inline constexpr Overridable<std::unique_ptr<scene::Frame>()> TitleCard{"QLV.Intro.TitleCard"};
}  // namespace fn::Intro

namespace Look {
// A new card, or null while nothing defines it.
std::unique_ptr<scene::Frame> SongCard(System& sys);
// A new card added to a layer, transparent; null while nothing defines it.
scene::Frame* AddSongCard(System& sys, scene::Frame& layer);
}  // namespace Look

}  // namespace qlv
