/*
 * Lights a player's columns in a colour for the result of a hit, then fades them out. Make settles
 * the column mapping once, from the preferred options, and builds nothing when there is none.
 * Engine judgments and early hits both go to Flash, which asks FlashFor for a colour under the
 * current modifiers, maps the column and restarts that light's fade.
 */
#include "gameplay/aids/miss_flashes.hpp"

#include <utility>

#include "core/notefield.hpp"
#include "core/system.hpp"
#include "core/timing.hpp"
#include "core/typed_reads.hpp"
#include "gameplay/aids/aids_frame.hpp"
#include "gameplay/hud.hpp"
#include "platform/gameplay.hpp"
#include "scene/quad.hpp"

namespace qlv {

// Each entry is the light for the column at that place, both counted from 1. Flip and Invert
// together have no mapping, nor does either of them when n isn't 4 or 8.
std::optional<std::vector<int>> FlashColumnMapping(bool flip, bool invert, int n) {
  if (flip && invert) return std::nullopt;
  if (n != 4 && n != 8) {
    if (flip || invert) return std::nullopt;
    std::vector<int> identity;
    for (int i = 1; i <= n; ++i) identity.push_back(i);
    return identity;
  }
  std::vector<int> m{1, 2, 3, 4};
  if (flip) m = {4, 3, 2, 1};
  if (invert) {
    std::swap(m[0], m[1]);
    std::swap(m[2], m[3]);
  }
  // The second half repeats the first plus 4, so Invert gives 2 1 4 3 6 5 8 7. Flip must also
  // trade the halves: 4 3 2 1 8 7 6 5 becomes 8 7 6 5 4 3 2 1.
  if (n == 8) {
    for (int i = 0; i < 4; ++i) m.push_back(m[static_cast<std::size_t>(i)] + 4);
    if (flip)
      for (std::size_t i = 0; i < 8; ++i) m[i] += i < 4 ? 4 : -4;
  }
  return m;
}

std::optional<ColumnFlash> FlashFor(TapResult tap, std::optional<HoldResult> hold,
                                    const ActiveModifiers& o) {
  auto flash = [](bool on, double r, double g, double b,
                  double fade) -> std::optional<ColumnFlash> {
    if (!on) return std::nullopt;
    return ColumnFlash{Color{r, g, b, 0.66}, fade};
  };
  // A hold's result carries its head's tap result; without one the hold's own result counts.
  if (tap == TapResult::None && hold) {
    if (*hold == HoldResult::MissedHold) return flash(o.FlashMiss, 1, 0, 0, 0.165);
    return std::nullopt;
  }
  switch (tap) {
    case TapResult::Miss:
      return flash(o.FlashMiss, 1, 0, 0, 0.165);
    case TapResult::W5:
      return flash(o.FlashWayOff, 0.78, 0.52, 0.36, 0.33);
    case TapResult::W4:
      return flash(o.FlashDecent, 0.70, 0.36, 1.00, 0.33);
    case TapResult::W3:
      return flash(o.FlashGreat, 0.40, 0.79, 0.33, 0.33);
    case TapResult::W2:
      return flash(o.FlashExcellent, 0.88, 0.61, 0.09, 0.33);
    case TapResult::W1:
      return flash(o.FlashFantastic, 0.13, 0.80, 0.91, 0.33);
    default:
      return std::nullopt;
  }
}

std::unique_ptr<scene::Frame> MissFlashes::Make(System& sys, PlayerNumber pn) {
  if (sys.global().GameMode == "Casual") return nullptr;
  const PlayerOptions& preferred = sys.svc.options.player_options(pn, ModsLevel::Preferred);
  const AidColumns cols = AidColumnsOf(sys);
  std::optional<std::vector<int>> mapping =
      FlashColumnMapping(preferred.on("Flip"), preferred.on("Invert"), cols.count);
  if (!mapping) return nullptr;
  return Mount<MissFlashes>(sys, "MissFlashes", pn, std::move(*mapping)).first;
}

void MissFlashes::Build() {
  ColumnLights::Build();
  for (const Part<scene::Quad>& q : lights_) q->reservetweens(1);  // one fade a flash
  on(root(), GameplayMessages::Judgment, [this] {
    const JudgmentEvent* event = EngineJudgment(sys());
    if (!event || event->player != pn_) return;
    // Every note in the event flashes with the event's one result.
    for (std::size_t i = 0; i < event->note_count; ++i)
      Flash(event->tap, event->hold, event->notes[i].column);
  });
  on(root(), GameplayMessages::EarlyHit, [this](scene::Actor&, const Value& p) {
    if (sys().player(pn_).ActiveModifiers.HideEarlyDecentWayOffFlash) return;
    if (PlayerField(p) != pn_) return;
    const TapResult tap = ParseTapResult(TextField(p, "TapNoteScore"));
    const Value column = p.get("Column");
    // The message's column is raised by one because Flash counts from 1: a 2 here lights the third
    // entry of the mapping.
    if (column.is_number()) Flash(tap, std::nullopt, SaturatingInt(column.as_number() + 1));
  });
}

void MissFlashes::Flash(TapResult tap, std::optional<HoldResult> hold, int column) {
  const std::optional<ColumnFlash> f = FlashFor(tap, hold, sys().player(pn_).ActiveModifiers);
  // Column 0 has to be caught by the first test, since column - 1 would wrap round as an unsigned
  // index.
  if (!f || column < 1 || static_cast<std::size_t>(column) > mapping_.size()) return;
  scene::Quad* q = light(mapping_[static_cast<std::size_t>(column) - 1]);
  if (!q) return;
  // Dropping the running fade lets a quick second hit show its colour at once instead of queuing
  // behind the first.
  q->stoptweening().diffuse(f->color).accelerate(f->fade).diffusealpha(0);
}

}  // namespace qlv
