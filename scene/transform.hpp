#pragma once
// 4x4 matrices for placing display objects: column vectors, row-major storage, angles in
// degrees. Screen space has y pointing down.

#include <array>

namespace qlv::scene {

struct Point3 {
  double x = 0, y = 0, z = 0;
};

struct Matrix {
  std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  double& at(int row, int col) { return m[static_cast<std::size_t>(row * 4 + col)]; }
  double at(int row, int col) const { return m[static_cast<std::size_t>(row * 4 + col)]; }

  static Matrix Translation(double x, double y, double z);
  static Matrix Scaling(double x, double y, double z);
  static Matrix RotationX(double degrees);
  static Matrix RotationY(double degrees);
  static Matrix RotationZ(double degrees);
  // x' = x + kx * y, y' = y + ky * x.
  static Matrix Skew(double kx, double ky);

  friend Matrix operator*(const Matrix& a, const Matrix& b);
  // The point with w = 1, projected back by w.
  Point3 apply(Point3 p) const;
};

// For a matrix that maps an object's plane (z = 0) to the screen without perspective: the
// point of that plane which lands on screen point (sx, sy). False when the plane is seen edge-on.
bool UnprojectToPlane(const Matrix& world, double sx, double sy, double& lx, double& ly);

}  // namespace qlv::scene
