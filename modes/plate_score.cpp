/*
 * Finds a player's plate and score text from a nearby actor, and works out the y for something
 * placed under that plate, clear of the tally.
 */
#include "modes/plate_score.hpp"

#include <optional>
#include <string>

#include "scene/frame.hpp"
#include "scene/text.hpp"

namespace qlv::Modes {

// Climbs exactly two parents, so the piece must sit directly in a layer of the underlay; a missing
// link leaves null pointers.
PlateScore FindPlateScore(const scene::Actor& piece, PlayerNumber pn) {
  const scene::Frame* layer = piece.parent();
  const scene::Frame* underlay = layer ? layer->parent() : nullptr;
  PlateScore found;
  found.plate = underlay ? underlay->child("Plate" + std::string(ShortName(pn))) : nullptr;
  found.score = found.plate ? scene::FindPathAs<scene::Text>(found.plate, "Score") : nullptr;
  return found;
}

double UnderPlate(const Hud::HudView& v, PlayerNumber pn, double x, double gap) {
  const double y = Hud::PlateHeight(v) + gap;
  const std::optional<Hud::TallyPlace> tally = Hud::Tally(v, pn);
  // With a plate height of 60, a gap of 4 and a tally at 62 that is 20 high, an x within the tally
  // gives 86 instead of 64.
  if (!tally || x < tally->x - tally->w / 2 || x > tally->x + tally->w / 2 || y < tally->top - gap)
    return y;
  return tally->top + tally->h + gap;
}

}  // namespace qlv::Modes
