#pragma once
// The colours of a drawn rectangle: four corner colours blended across it, faded out along its
// edges, as a cairo source (solid when it is one colour, a mesh of patches otherwise).

#include <cairo.h>

#include <array>

#include "host/paint/placement.hpp"
#include "platform/color.hpp"

namespace qlv::host::paint {

double Clamp01(double v);
// Each component clamped to 0..1.
Color Clamped(const Color& c);

struct Shading {
  std::array<Color, 4> corners;  // top left, top right, bottom right, bottom left; clamped
  // Fractions of the drawn rectangle over which each edge fades in.
  double fade_left = 0, fade_right = 0, fade_top = 0, fade_bottom = 0;

  bool uniform() const;
  Color mean() const;
  // The colour at a point, the corners spanning `box` and the fades running over `drawn`.
  Color at(const Rect& box, const Rect& drawn, double x, double y) const;
};

// A new source for `drawn` (a part of `box`), placed through `at`; the caller destroys it.
cairo_pattern_t* ShadingPattern(const Placement& at, const Rect& box, const Rect& drawn,
                                const Shading& shading);

}  // namespace qlv::host::paint
