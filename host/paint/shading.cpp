/*
 * Computes the colour of any point of a shaded rectangle and builds a cairo source from it.
 * Shading::at blends the four corners bilinearly, then lowers alpha by the edge fades.
 * ShadingPattern returns a solid source when nothing varies; otherwise it cuts the rectangle where
 * a fade starts or ends, and gives each piece a mesh patch whose corners are coloured by
 * Shading::at and positioned by the Placement.
 */
#include "host/paint/shading.hpp"

#include <algorithm>
#include <vector>

namespace qlv::host::paint {

namespace {

// The lower of two ramps: with both fades 0.25, f = 0.1 gives 0.4 and f = 0.9 also 0.4. A fade of
// 0 is skipped, which avoids dividing by it.
double FadeFactor(double f, double fade_in, double fade_out) {
  double k = 1;
  if (fade_in > 0) k = std::min(k, f / fade_in);
  if (fade_out > 0) k = std::min(k, (1 - f) / fade_out);
  return Clamp01(k);
}

// The places across 0..1 where the shading's slope changes.
std::vector<double> Breaks(double fade_in, double fade_out) {
  // Fades of 0.25 and 0.5 give 0, 0.25, 0.5, 1.
  std::vector<double> b{0, 1};
  if (fade_in > 0 && fade_in < 1) b.push_back(fade_in);
  if (fade_out > 0 && fade_out < 1) b.push_back(1 - fade_out);
  std::sort(b.begin(), b.end());
  // Fades of 0.5 and 0.5 both cut at 0.5; a repeat would make a patch of no width.
  b.erase(std::unique(b.begin(), b.end()), b.end());
  return b;
}

}  // namespace

double Clamp01(double v) {
  return std::clamp(v, 0.0, 1.0);
}

Color Clamped(const Color& c) {
  return {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), Clamp01(c.a)};
}

// Equal corners are not enough: a fade on one edge still varies the alpha.
bool Shading::uniform() const {
  return fade_left <= 0 && fade_right <= 0 && fade_top <= 0 && fade_bottom <= 0 &&
         std::all_of(corners.begin(), corners.end(),
                     [&](const Color& c) { return c == corners[0]; });
}

// The fades are left out of this average.
Color Shading::mean() const {
  Color m{0, 0, 0, 0};
  for (const Color& c : corners) {
    m.r += c.r / 4;
    m.g += c.g / 4;
    m.b += c.b / 4;
    m.a += c.a / 4;
  }
  return m;
}

Color Shading::at(const Rect& box, const Rect& drawn, double x, double y) const {
  const double u = box.width() > 0 ? Clamp01((x - box.left) / box.width()) : 0;
  const double v = box.height() > 0 ? Clamp01((y - box.top) / box.height()) : 0;
  const auto mix = [](const Color& a, const Color& b, double f) {
    return Color{a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f,
                 a.a + (b.a - a.a) * f};
  };
  // Corners run clockwise, so the bottom edge mixes from 3 (left) to 2 (right).
  Color c = mix(mix(corners[0], corners[1], u), mix(corners[3], corners[2], u), v);
  // Left unclamped because FadeFactor clamps its own result.
  const double fu = drawn.width() > 0 ? (x - drawn.left) / drawn.width() : 0;
  const double fv = drawn.height() > 0 ? (y - drawn.top) / drawn.height() : 0;
  // Colours are straight, so only alpha fades. Where two edges meet the factors multiply: 0.5 and
  // 0.5 leave 0.25.
  c.a *= FadeFactor(fu, fade_left, fade_right) * FadeFactor(fv, fade_top, fade_bottom);
  return c;
}

cairo_pattern_t* ShadingPattern(const Placement& at, const Rect& box, const Rect& drawn,
                                const Shading& shading) {
  if (shading.uniform()) {
    const Color c = shading.at(box, drawn, drawn.left, drawn.top);
    return cairo_pattern_create_rgba(c.r, c.g, c.b, c.a);
  }
  cairo_pattern_t* mesh = cairo_pattern_create_mesh();
  const std::vector<double> us = Breaks(shading.fade_left, shading.fade_right);
  const std::vector<double> vs = Breaks(shading.fade_top, shading.fade_bottom);
  // Fades on just the left and right edges, 0.25 each, make three patches side by side. Neighbours
  // compute their shared edge from the same break, so they meet exactly.
  for (std::size_t j = 0; j + 1 < vs.size(); ++j) {
    for (std::size_t i = 0; i + 1 < us.size(); ++i) {
      const double xs[2] = {drawn.left + drawn.width() * us[i],
                            drawn.left + drawn.width() * us[i + 1]};
      const double ys[2] = {drawn.top + drawn.height() * vs[j],
                            drawn.top + drawn.height() * vs[j + 1]};
      // Corners in the patch's order: top left, top right, bottom right, bottom left.
      const double cx[4] = {xs[0], xs[1], xs[1], xs[0]};
      const double cy[4] = {ys[0], ys[0], ys[1], ys[1]};
      cairo_mesh_pattern_begin_patch(mesh);
      // Three lines are enough: cairo closes the fourth side when the patch ends.
      for (int k = 0; k < 4; ++k) {
        const Point p = at.at(cx[k], cy[k]);
        if (k == 0)
          cairo_mesh_pattern_move_to(mesh, p.x, p.y);
        else
          cairo_mesh_pattern_line_to(mesh, p.x, p.y);
      }
      for (unsigned k = 0; k < 4; ++k) {
        // Taken at the point in the plane, not the projected one, so the shading follows the
        // rectangle under perspective.
        const Color c = shading.at(box, drawn, cx[k], cy[k]);
        cairo_mesh_pattern_set_corner_color_rgba(mesh, k, c.r, c.g, c.b, c.a);
      }
      cairo_mesh_pattern_end_patch(mesh);
    }
  }
  return mesh;
}

}  // namespace qlv::host::paint
