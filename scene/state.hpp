#pragma once
// The properties of a display object that tweens move, as one plain struct. Values may go past
// their usual range (an alpha of 2, a colour lifted over 1): they are clamped only when drawn.

#include <array>

#include "platform/color.hpp"

namespace qlv::scene {

enum class Corner { TopLeft = 0, TopRight = 1, BottomRight = 2, BottomLeft = 3 };

struct ActorState {
  double x = 0, y = 0, z = 0;
  double zoom_x = 1, zoom_y = 1, zoom_z = 1;              // negative mirrors
  double rotation_x = 0, rotation_y = 0, rotation_z = 0;  // degrees
  double skew_x = 0, skew_y = 0;
  // The set size in unzoomed units: what is drawn and what takes touches.
  double width = 0, height = 0;
  // Where the position sits on the object: 0 its left (top) edge, 0.5 its centre, 1 its right
  // (bottom) edge.
  double halign = 0.5, valign = 0.5;
  // The diffuse colour of each corner, in Corner order; a frame tints its children with its
  // top-left one.
  std::array<Color, 4> corners{};
  Color glow{1, 1, 1, 0};
  // Fractions of the size cut from each edge, and faded out along each edge.
  double crop_left = 0, crop_right = 0, crop_top = 0, crop_bottom = 0;
  double fade_left = 0, fade_right = 0, fade_top = 0, fade_bottom = 0;
  bool visible = true;

  const Color& corner(Corner c) const { return corners[static_cast<std::size_t>(c)]; }
  Color& corner(Corner c) { return corners[static_cast<std::size_t>(c)]; }
  friend bool operator==(const ActorState&, const ActorState&) = default;
};

Color Lerp(const Color& a, const Color& b, double f);
Color operator*(const Color& a, const Color& b);
// Every number of the state moved the fraction f from a to b; `visible` is b's.
ActorState Lerp(const ActorState& a, const ActorState& b, double f);

}  // namespace qlv::scene
