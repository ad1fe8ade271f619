#pragma once
// "ScreenGameplay Multiplayer" in the fallback's plain form, what a theme without a file of
// that name shows: the live standings as a plain table in the scoreboard area
// (`MultiplayerScoreboardArea`), in neutral colours and the session helpers' own, and before
// the first beat one bold line at the screen's centre: the waiting text, then the countdown's
// digits. The table is drawn on the scoreboard and stage-start messages only.

#include <memory>

namespace qlv::scene {
class Frame;
}

namespace qlv::together {

struct TogetherContext;

std::unique_ptr<scene::Frame> PlainGameplayStandings(const TogetherContext& cx);

}  // namespace qlv::together
