#pragma once
// The layer `OtherGames bringing` the host draws, one frame a noteskin, as it brings the other
// games' noteskins in at start (platform/other_games_bringing.hpp): this theme's over the Night
// ground, one line in "Common Normal" in the text colour, key "Bringing" of `QLVOtherGames` with
// the game's name, the number and the total, zoomed 1.08 in portrait and 0.9 in landscape and no
// wider than 90% of the screen. The fallback layer's plain one (fallback/bringing.hpp) is
// given first, so that this one stands over it.

#include <memory>

namespace qlv::scene {
class Frame;
}

namespace qlv::library {

struct LibraryContext;

inline constexpr const char* kBringingSection = "QLVOtherGames";

std::unique_ptr<scene::Frame> BringingLayer(const LibraryContext& cx);

// Gives the plain layer, then this theme's (a load step of the screens).
void InstallBringingLayers(const LibraryContext& cx);

}  // namespace qlv::library
