/*
 * Maps points of an object's space to the screen through a 4x4 matrix, dividing by w when the
 * matrix has perspective, and gives cairo, which knows only affine maps, the closest it can use.
 * Perspective builds the projecting matrix, a Placement holds the finished one, and `fit` and
 * TraceRect work from the points that `at` returns.
 */
#include "host/paint/placement.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qlv::host::paint {

namespace {
// Points at or behind the eye are kept just in front of it.
constexpr double kNearestW = 0.05;
}  // namespace

scene::Matrix Perspective(double fov_degrees, double vanish_x, double vanish_y,
                          double screen_height) {
  // Half the angle in radians; the clamp keeps the tangent finite and above zero. At 90 degrees
  // and a height of 480 the distance is 240, so z = 120 takes 0.5 off w.
  const double half = std::clamp(fov_degrees, 1.0, 179.0) * std::numbers::pi / 360;
  const double distance = screen_height / 2 / std::tan(half);
  scene::Matrix p;
  p.at(3, 2) = -1 / distance;  // nearer (larger z) is larger
  return scene::Matrix::Translation(vanish_x, vanish_y, 0) * p *
         scene::Matrix::Translation(-vanish_x, -vanish_y, 0);
}

Placement::Placement(const scene::Matrix& screen) : m_(screen) {
  affine_ = m_.at(3, 0) == 0 && m_.at(3, 1) == 0 && m_.at(3, 2) == 0 && m_.at(3, 3) == 1;
}

Point Placement::at(double x, double y, double z) const {
  const double px = m_.at(0, 0) * x + m_.at(0, 1) * y + m_.at(0, 2) * z + m_.at(0, 3);
  const double py = m_.at(1, 0) * x + m_.at(1, 1) * y + m_.at(1, 2) * z + m_.at(1, 3);
  if (affine_) return {px, py};
  // The lower bound keeps w positive, so nothing is divided by zero or mirrored through the eye.
  const double w =
      std::max(kNearestW, m_.at(3, 0) * x + m_.at(3, 1) * y + m_.at(3, 2) * z + m_.at(3, 3));
  return {px / w, py / w};
}

// Matches the top left, top right and bottom left corners exactly; under perspective the fourth
// may be off. A zero width or height counts as 1 to keep the divisions defined.
cairo_matrix_t Placement::fit(const Rect& r) const {
  cairo_matrix_t m;
  const double w = r.width() != 0 ? r.width() : 1, h = r.height() != 0 ? r.height() : 1;
  const Point o = at(r.left, r.top), ex = at(r.left + w, r.top), ey = at(r.left, r.top + h);
  const double xx = (ex.x - o.x) / w, yx = (ex.y - o.y) / w;
  const double xy = (ey.x - o.x) / h, yy = (ey.y - o.y) / h;
  cairo_matrix_init(&m, xx, yx, xy, yy, o.x - xx * r.left - xy * r.top,
                    o.y - yx * r.left - yy * r.top);
  return m;
}

void TraceRect(cairo_t* cr, const Placement& at, const Rect& r) {
  const Point a = at.at(r.left, r.top), b = at.at(r.right, r.top), c = at.at(r.right, r.bottom),
              d = at.at(r.left, r.bottom);
  cairo_move_to(cr, a.x, a.y);
  cairo_line_to(cr, b.x, b.y);
  cairo_line_to(cr, c.x, c.y);
  cairo_line_to(cr, d.x, d.y);
  cairo_close_path(cr);
}

// The square root of the area a unit square at the origin covers: stretched 2 by 8, it gives 4.
double Placement::scale() const {
  const cairo_matrix_t m = fit(Rect{0, 0, 1, 1});
  return std::sqrt(std::abs(m.xx * m.yy - m.xy * m.yx));
}

}  // namespace qlv::host::paint
