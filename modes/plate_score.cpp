#include "modes/plate_score.hpp"

#include <string>

#include "scene/frame.hpp"
#include "scene/text.hpp"

namespace qlv::Modes {

PlateScore FindPlateScore(const scene::Actor& piece, PlayerNumber pn) {
  const scene::Frame* layer = piece.parent();
  const scene::Frame* underlay = layer ? layer->parent() : nullptr;
  PlateScore found;
  found.plate = underlay ? underlay->child("Plate" + std::string(ShortName(pn))) : nullptr;
  found.score = found.plate ? scene::FindPathAs<scene::Text>(found.plate, "Score") : nullptr;
  return found;
}

}  // namespace qlv::Modes
