/*
 * Turns the screen's size and shape into the edit menu's measures, then uses them to fit the song
 * title and to find the cursor's row. LayoutOf feeds the live screen to LayoutFor, which is plain
 * arithmetic. FitTitle and CurrentRow take the finished Layout, so it must be the one the rows
 * were placed with.
 */
#include "operator/tools/edit_menu_layout.hpp"

#include <algorithm>
#include <cmath>

#include "look/look.hpp"
#include "platform/display.hpp"
#include "scene/frame.hpp"
#include "scene/text.hpp"

namespace qlv::EditMenu {

Layout LayoutFor(double w, double h, double back_bottom) {
  const bool portrait = h > w;
  const double cx = w / 2, cy = h / 2;
  Layout l;
  l.w = std::min(w - (portrait ? 24 : 60), 820.0);
  l.spacing = portrait ? 54 : 45;
  const double band = portrait ? 76 : 44;
  const double height = kRows * l.spacing + band;
  // Upright, the panel stands a little above the middle but at least 36 below the Back button: at
  // 720 x 1280 its height is 7 * 54 + 76 = 454, so top is 576 - 227 = 349 until back_bottom passes
  // 313.
  l.top = portrait ? std::max(back_bottom + 36, 0.9 * cy - height / 2) : cy - 178;
  l.left = cx - l.w / 2;
  l.right = l.left + l.w;
  l.rows_bottom = l.top + kRows * l.spacing;
  l.bottom = l.top + height;
  l.label_w = portrait ? 118 : 150;
  l.label_x = l.left + 18;
  l.value_x = l.left + l.label_w + 40;
  l.arrow_left = l.left + l.label_w + 20;
  l.arrow_right = l.left + l.w - 22;
  l.banner_x = l.left + l.w - (portrait ? 96 : 110);
  l.banner_w = portrait ? 84 : 90;
  l.value_w = l.banner_x - 61 - l.value_x;
  l.explain_y = l.top + kRows * l.spacing + band / 2;
  l.explain_w = l.w - 40;
  l.text_zoom = portrait ? 0.92 : 0.8;
  return l;
}

Layout LayoutOf(const OperatorContext& cx) {
  return LayoutFor(cx.display.width(), cx.display.height(), Look::BackButtonBottom(cx.system));
}

void FitTitle(const Layout& layout, scene::Frame& banner) {
  const double w = layout.value_w, z = layout.text_zoom;
  auto* title = scene::FindPathAs<scene::Text>(&banner, "Title");
  auto* subtitle = scene::FindPathAs<scene::Text>(&banner, "Subtitle");
  if (!title) return;
  title->zoom(z);
  // The limit counts in unzoomed units, hence the division: a room of 459 at zoom 0.8 gives
  // 573.75.
  title->maxwidth(w / z);
  if (subtitle && !subtitle->text().empty()) {
    title->y(-8 * z / 0.8);
    subtitle->visible(true);
    subtitle->zoom(0.75 * z);
    subtitle->maxwidth(w / (0.75 * z));
    subtitle->y(10 * z / 0.8);
  } else {
    title->y(0);
    if (subtitle) subtitle->visible(false);
  }
}

std::optional<int> CurrentRow(const Layout& layout, const scene::Actor* menu) {
  if (!menu) return std::nullopt;
  const scene::Actor* arrow = nullptr;
  for (std::size_t i = 0; i < menu->child_count() && !arrow; ++i)
    if (menu->child_at(i)->name().empty()) arrow = menu->child_at(i);
  if (!arrow) return std::nullopt;
  // This y is compared with RowY as it stands, with no offset of the menu added. An arrow partway
  // between two rows matches neither and gives nothing.
  const double y = arrow->state().y;
  for (int row = 1; row <= kRows; ++row)
    if (std::abs(layout.RowY(row) - y) <= 1) return row;
  return std::nullopt;
}

}  // namespace qlv::EditMenu
