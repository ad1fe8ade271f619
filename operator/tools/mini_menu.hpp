#pragma once
// The mini menus' look: their opening (the prompt's sound and the quick pop of a dialog), the
// background of one of their rows (`OptionRowMiniMenu Frame`: navy glass with a hairline under
// it, lit where the cursor is), offered to the engine's option screens' graphics beside the
// player options' own, and to the stock mini menu.

#include <memory>
#include "operator/context.hpp"

namespace qlv {}
namespace qlv::scene {
class Frame;
}

namespace qlv::MiniMenu {

inline constexpr const char* kRowFrame = "OptionRowMiniMenu Frame";
inline constexpr double kRowHeight = 30;

// The row frame's width on a screen w wide: 543 at 640 and 720 at 854, on the line through them.
double RowWidth(double w);

// The row frame ("RowBackground"): "Focus" {on} lights or unlights it (a fade of 0.08 s),
// "Dim" darkens it and drops the light at once, "Bare" hides it for good.
std::unique_ptr<scene::Frame> RowFrame(const OperatorContext& cx);

// The mini menu's opening, played on "On" by the menu it is added to: the "_prompt" sound and
// the menu's pop from transparent and 0.97 of its size about the screen's centre, decelerating
// over 0.16 s.
std::unique_ptr<scene::Frame> Opening(const OperatorContext& cx);

void InstallMiniMenuLook(const OperatorContext& cx);

}  // namespace qlv::MiniMenu
