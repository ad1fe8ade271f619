#pragma once
// The Survival clock and the Workout's calories write into the gameplay plate's score: a piece of
// a mode's layer finds its player's plate ("Plate<pn>") among the gameplay underlay's children
// and the plate's "Score" text.

#include "gameplay/hud.hpp"
#include "platform/types.hpp"
#include "scene/actor.hpp"

namespace qlv::scene {
class Text;
}

namespace qlv::Modes {

struct PlateScore {
  scene::Actor* plate = nullptr;
  scene::Text* score = nullptr;
  explicit operator bool() const { return score != nullptr; }
};
// From a piece whose parent is a layer of the underlay; empty without the plate or its score.
PlateScore FindPlateScore(const scene::Actor& piece, PlayerNumber pn);

// The y of a line `gap` under the plate at x across, or as far under the player's judgment
// tally when the tally stands there, so that the line never runs into the counts.
double UnderPlate(const Hud::HudView& v, PlayerNumber pn, double x, double gap);

}  // namespace qlv::Modes
