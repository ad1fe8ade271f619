/*
 * Builds the elementary 4x4 transforms, multiplies them, and carries points through the result.
 * The builders start from the identity and overwrite the few cells they need, so the bottom row
 * stays 0, 0, 0, 1. UnprojectToPlane goes the other way, from a screen point back to the object's
 * own flat coordinates.
 */
#include "scene/transform.hpp"

#include <cmath>
#include <numbers>

namespace qlv::scene {

namespace {

double Radians(double degrees) {
  return degrees * std::numbers::pi / 180.0;
}

}  // namespace

Matrix Matrix::Translation(double x, double y, double z) {
  Matrix r;
  r.at(0, 3) = x;
  r.at(1, 3) = y;
  r.at(2, 3) = z;
  return r;
}

Matrix Matrix::Scaling(double x, double y, double z) {
  Matrix r;
  r.at(0, 0) = x;
  r.at(1, 1) = y;
  r.at(2, 2) = z;
  return r;
}

Matrix Matrix::RotationX(double degrees) {
  const double c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
  Matrix r;
  r.at(1, 1) = c;
  r.at(1, 2) = -s;
  r.at(2, 1) = s;
  r.at(2, 2) = c;
  return r;
}

Matrix Matrix::RotationY(double degrees) {
  const double c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
  Matrix r;
  r.at(0, 0) = c;
  r.at(0, 2) = s;
  r.at(2, 0) = -s;
  r.at(2, 2) = c;
  return r;
}

Matrix Matrix::RotationZ(double degrees) {
  const double c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
  Matrix r;
  r.at(0, 0) = c;
  r.at(0, 1) = -s;
  r.at(1, 0) = s;
  r.at(1, 1) = c;
  return r;
}

Matrix Matrix::Skew(double kx, double ky) {
  Matrix r;
  r.at(0, 1) = kx;
  r.at(1, 0) = ky;
  return r;
}

// With column vectors b acts first: Translation(10, 0, 0) * Scaling(2, 2, 2) sends x = 3 to 16,
// while the reverse order sends it to 26.
Matrix operator*(const Matrix& a, const Matrix& b) {
  Matrix r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.at(i, k) * b.at(k, j);
      r.at(i, j) = sum;
    }
  return r;
}

Point3 Matrix::apply(Point3 p) const {
  const double x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
  const double y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
  const double z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
  const double w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
  // A w of 0 cannot be divided by, so the coordinates then come back undivided.
  if (w != 0 && w != 1) return {x / w, y / w, z / w};
  return {x, y, z};
}

bool UnprojectToPlane(const Matrix& world, double sx, double sy, double& lx, double& ly) {
  // Screen = A (lx, ly) + t, from the columns for x, y and the translation.
  const double a = world.at(0, 0), b = world.at(0, 1), c = world.at(1, 0), d = world.at(1, 1);
  const double det = a * d - b * c;
  // On failure lx and ly keep the values the caller gave them.
  if (std::abs(det) < 1e-12) return false;
  const double px = sx - world.at(0, 3), py = sy - world.at(1, 3);
  // Cramer's rule: for a scale of 2 and a move of (10, 20), screen point (14, 26) gives det 4, px
  // 4, py 6, hence (2, 3).
  lx = (d * px - b * py) / det;
  ly = (a * py - c * px) / det;
  return true;
}

}  // namespace qlv::scene
