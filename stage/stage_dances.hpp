#pragma once
// Mix: the dances the menus dance when the player chose none, a set for each kind of part
// (calm, groove, loud), drawn once each time the system is loaded and held for the run.

#include <array>
#include <string>
#include <vector>

namespace qlv {
struct StageContext;
}

namespace qlv::Stage {

struct MixSets {
  std::vector<std::string> calm, groove, loud;
  // The set of a kind of part: 0 calm, 2 loud, anything else groove.
  const std::vector<std::string>& ForMode(int mode) const {
    return mode == 0 ? calm : mode == 2 ? loud : groove;
  }
};

// The browser build's fixed sets, whose sheets it fetches before the game starts.
MixSets WebMix();
// Draws the sets from the dance list with a generator of that seed: one calm (else a groove),
// two grooves, and the Shuffle with one other loud dance.
MixSets DrawMix(const StageContext& cx, unsigned long long seed);
// The run's sets: drawn at the first call (seeded from the calendar and the time of day), the
// same afterwards; the fixed sets where the platform names itself "Web".
const MixSets& Mix(const StageContext& cx);

// Forgets the run's sets: the next call of Mix draws them again (each load of the system).
void ForgetMix(const StageContext& cx);

// The sets the menu stage dances: every kind the chosen dance alone, else Mix's.
MixSets MenuDanceSets(const StageContext& cx);

}  // namespace qlv::Stage
