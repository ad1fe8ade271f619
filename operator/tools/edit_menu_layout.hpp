#pragma once
// The edit menu's layout (`QLV.EditMenu`): where the engine's seven rows of the chart editor's
// first screen stand in either screen shape, the fitting of the song row's title and subtitle,
// and which row the menu's cursor is on.

#include <optional>
#include "operator/context.hpp"

namespace qlv {}
namespace qlv::scene {
class Actor;
class Frame;
}  // namespace qlv::scene

namespace qlv::EditMenu {

inline constexpr int kRows = 7;

// Numbers in theme units, worked out afresh from the screen's size and shape on every call.
struct Layout {
  double w = 0, spacing = 0, top = 0, left = 0, right = 0, rows_bottom = 0, bottom = 0;
  double label_w = 0, label_x = 0, value_x = 0, arrow_left = 0, arrow_right = 0;
  double banner_x = 0, banner_w = 0, value_w = 0, explain_y = 0, explain_w = 0, text_zoom = 0;
  // The centre y of row i (1 to 7).
  double RowY(int i) const { return top + spacing * (i - 0.5); }
};

// For a screen w x h; portrait when taller than wide; `back_bottom`: how far down the touch
// Back button reaches (0 where the machine is not touch-first).
Layout LayoutFor(double w, double h, double back_bottom);
Layout LayoutOf(const OperatorContext& cx);

// Fits the song row's banner (its children "Title" and "Subtitle") into the value's room.
void FitTitle(const Layout& layout, scene::Frame& banner);

// The row (1 to 7) the menu's cursor is on: the first row whose centre lies within 1 unit of
// the arrows' (the menu's unnamed children); nothing without a menu, arrows or such a row.
std::optional<int> CurrentRow(const Layout& layout, const scene::Actor* menu);

}  // namespace qlv::EditMenu
