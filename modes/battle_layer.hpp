#pragma once
// The Battle layer of the gameplay screen, in place of the plates: a battle plate for each side
// across the top (badge, name, attack level and meter, the attack on the side), the tug of war
// under the plates (how the life is shared), each attack called out over the notes of the side
// it lands on, and, against the computer, the computer side's lane panel. As it comes on it
// clears the players' looks; as it goes the computer side takes the machine's default
// modifiers back. Empty outside a Battle.

#include <memory>
#include <optional>
#include <string>

#include "modes/context.hpp"
#include "platform/color.hpp"
#include "platform/gameplay.hpp"
#include "platform/types.hpp"
#include "scene/frame.hpp"

namespace qlv::Battle {

// The two ends' percents of a share of player 1's: each rounded half up on its own, "62%".
struct TugTexts {
  std::string p1, p2;
  friend bool operator==(const TugTexts&, const TugTexts&) = default;
};
TugTexts TugTextsOf(double share);
// The split line's colour: the side holding more than half, the Text colour at exactly half.
Color SplitColor(double share);
// The bar's shown share one frame on: the share itself on the first frame, then a fifth of the
// way there each frame.
double ShownShare(std::optional<double> shown, double share);
// The attack line of a side: the attack's name, two blanks and its seconds left rounded up, never
// below 0 ("DRUNK  4s"); empty without an attack.
std::string AttackLine(const ActiveAttack* attack);
// Segment i (1 to 3) of a meter at that level: how full, 0 to 1.
double SegmentFill(double level, int i);

// A battle plate's extent: its outer end's x (the screen's edge it hangs from) and its width.
struct PlateExtent {
  double outer = 0, w = 0;
  friend bool operator==(const PlateExtent&, const PlateExtent&) = default;
};
// `start`: where player 1's plate starts (past the Back button).
PlateExtent PlateExtentOf(PlayerNumber pn, double W, bool portrait, double start);

std::unique_ptr<scene::Frame> Layer(const ModesContext& cx);

}  // namespace qlv::Battle
