#pragma once
// Where an object's own plane lands on the picture: its screen matrix (with the perspective of
// the frame above it, if any) applied to points of the plane, in screen units. Cairo draws
// affine maps only, so pictures and text under perspective are drawn cell by cell, each cell
// with the affine map that fits its corners.

#include <cairo.h>
#include <cmath>

#include "scene/transform.hpp"

namespace qlv::host::paint {

struct Point {
  double x = 0, y = 0;
};

struct Rect {
  double left = 0, top = 0, right = 0, bottom = 0;
  double width() const { return right - left; }
  double height() const { return bottom - top; }
  bool empty() const { return !(right > left) || !(bottom > top); }
};

// The projection towards a vanishing point at the given screen point, for a frame with a field
// of view: the view sits at the distance where the screen's height fills that field of view.
scene::Matrix Perspective(double fov_degrees, double vanish_x, double vanish_y,
                          double screen_height);

class Placement {
 public:
  explicit Placement(const scene::Matrix& screen);
  Point at(double x, double y, double z = 0) const;
  bool affine() const { return affine_; }
  // The affine map taking the rectangle's corners where at() takes them (exact when affine()).
  cairo_matrix_t fit(const Rect& r) const;
  // How much lengths of the plane grow on screen (for line widths).
  double scale() const;

 private:
  scene::Matrix m_;
  bool affine_ = true;
};

// The rectangle's projected outline as the current path.
void TraceRect(cairo_t* cr, const Placement& at, const Rect& r);

// Calls draw once per cell of the rectangle, with the cairo matrix set to the cell's affine map
// (units of the plane) and the clip set to the cell's projected outline; one cell when the
// placement is affine. The context is saved and restored around each call.
template <class Draw>
void ForEachCell(cairo_t* cr, const Placement& at, const Rect& clip, Draw&& draw) {
  const int n = at.affine() ? 1 : 8;
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      const Rect cell{clip.left + clip.width() * i / n, clip.top + clip.height() * j / n,
                      clip.left + clip.width() * (i + 1) / n,
                      clip.top + clip.height() * (j + 1) / n};
      // A cell flattened to a line or a point shows nothing; drawing through its matrix would
      // leave the context in error and lose everything drawn after it.
      const cairo_matrix_t m = at.fit(cell);
      if (!(std::abs(m.xx * m.yy - m.xy * m.yx) > 1e-12)) continue;
      cairo_save(cr);
      TraceRect(cr, at, cell);
      cairo_clip(cr);
      cairo_transform(cr, &m);
      draw();
      cairo_restore(cr);
    }
  }
}

}  // namespace qlv::host::paint
