#include "core/hud_layout.hpp"

#include <algorithm>

#include "core/notefield.hpp"
#include "core/system.hpp"

namespace qlv {

namespace {

constexpr double kJudgmentOffset = 30;      // the judgment's centre from the screen's centre
constexpr double kJudgmentHalfHeight = 20;  // the judgment is 40 high

}  // namespace

GameplayLayout LayoutForOptions(const ActiveModifiers& o, bool reverse, double centre_y) {
  GameplayLayout layout;
  const double judgment = reverse ? centre_y + kJudgmentOffset : centre_y - kJudgmentOffset;
  double top = judgment - kJudgmentHalfHeight;
  double bottom = judgment + kJudgmentHalfHeight;

  if (o.ErrorBar != "None") {
    if (o.JudgmentGraphic == "None") {
      // The bar takes the judgment's place.
      layout.ErrorBar = ErrorBarPlacement{judgment, 30};
    } else if (o.ErrorBarUp) {
      layout.ErrorBar = ErrorBarPlacement{top - 5, 10};
      top -= 15;
    } else {
      layout.ErrorBar = ErrorBarPlacement{bottom + 5, 10};
      bottom += 15;
    }
  }

  const bool counter = o.MeasureCounter != "None";
  if (counter) {
    if (o.MeasureCounterUp) {
      layout.MeasureCounter = HudPlacement{top - 8};
      top -= 20;
    } else {
      layout.MeasureCounter = HudPlacement{bottom + 8};
      bottom += 21;
    }
  }

  if (o.SubtractiveScoring) {
    if (counter && o.MeasureCounterUp && o.HideLookahead) {
      layout.SubtractiveScoring = layout.MeasureCounter;  // shares the counter's place
    } else if (counter && o.MeasureCounterUp) {
      layout.SubtractiveScoring = HudPlacement{bottom + 8};
      bottom += 16;
    } else {
      layout.SubtractiveScoring = HudPlacement{top - 8};
      top -= 16;
    }
  }
  const double combo = reverse ? centre_y - kJudgmentOffset : centre_y + kJudgmentOffset;
  layout.Combo = HudPlacement{reverse ? std::min(combo, top - 20) : std::max(combo, bottom + 20)};
  return layout;
}

GameplayLayout GetGameplayLayout(const System& sys, PlayerNumber pn, bool reverse) {
  // The note field's centre line: y 230 on a portrait screen, else the screen's middle (the
  // player's NoteFieldOffsetY moves the aids' frame itself).
  const double centre_y = IsPortraitScreen(sys) ? 230 : sys.svc.display.height() / 2;
  if (sys.global().GameMode == "Casual") {
    GameplayLayout combo_only;
    combo_only.Combo = LayoutForOptions(ActiveModifiers{}, reverse, centre_y).Combo;
    return combo_only;
  }
  return LayoutForOptions(sys.player(pn).ActiveModifiers, reverse, centre_y);
}

}  // namespace qlv
