/*
 * Computes shots, flight paths and render target sizes purely from the arguments, keeping no state
 * between calls. Arrival ends on the cycle's first shot and departure begins at the eye passed in.
 * Evaluating a path applies no easing of its own.
 */
#include "stage/stage_camera.hpp"

#include <algorithm>
#include <cmath>

namespace qlv::Stage {

CameraShot Shot(Vec3d eye, Vec3d at, double fov, double sway, bool tall) {
  if (tall) {
    eye = {0.7 * eye.x, 1.15 * eye.y, 1.45 * eye.z};
    fov += 16;
  }
  return {eye, at, fov, sway};
}

std::array<CameraShot, 5> ShotCycle(bool tall) {
  return {Shot({0, -560, 1350}, {0, -330, -420}, 50, 6, tall),
          Shot({-760, -470, 1050}, {60, -340, -460}, 54, 4, tall),
          Shot({0, -860, 1200}, {0, -260, -420}, 48, 5, tall),
          Shot({760, -470, 1050}, {-60, -340, -460}, 54, 4, tall),
          Shot({0, -470, 900}, {0, -310, -420}, 58, 9, tall)};
}

// Floor and the second remainder keep beats before zero in the cycle: beat -1 gives n = -1, then
// 4, so shot 5.
int ShotAt(double beat) {
  const long long n = static_cast<long long>(std::floor(beat / kShotBeats));
  return static_cast<int>(((n % 5) + 5) % 5) + 1;
}

CameraPath ArrivalPath(bool tall) {
  return {Shot({-980, -1750, 2350}, {0, -420, -760}, 34, 0, tall),
          Shot({620, -1050, 1850}, {0, -360, -540}, 42, 0, tall), ShotCycle(tall)[0]};
}

CameraPath DeparturePath(Vec3d eye_now, const CameraShot& from, bool tall) {
  // Built directly, since going through Shot would scale the current eye again on a tall screen.
  return {CameraShot{eye_now, from.at, from.fov, 0},
          Shot({0.4 * eye_now.x, -1150, 1900}, from.at, from.fov - 4, 0, tall),
          Shot({0, -1650, 2550}, {0, -420, -700}, 40, 0, tall)};
}

// The middle shot only pulls the curve: at t = 0.5 the weights are 1/4, 1/2, 1/4.
CameraShot Along(const CameraPath& path, double t) {
  const double u = 1 - t;
  const auto curve = [&](double p, double q, double r) {
    return u * u * p + 2 * u * t * q + t * t * r;
  };
  const auto vec = [&](Vec3d CameraShot::*m) {
    const Vec3d &p = path[0].*m, &q = path[1].*m, &r = path[2].*m;
    return Vec3d{curve(p.x, q.x, r.x), curve(p.y, q.y, r.y), curve(p.z, q.z, r.z)};
  };
  return {vec(&CameraShot::eye), vec(&CameraShot::at), curve(path[0].fov, path[1].fov, path[2].fov),
          0};
}

double Ease(double t) {
  return t * t * t * (t * (6 * t - 15) + 10);
}

Presentation Present(double display_width, double display_height, bool render_to_texture,
                     bool shaders) {
  constexpr double kStagePixels = 3.5e6;
  Presentation p;
  // The root spreads the pixel limit over both sides: 3840 x 2160 gives about 0.65, a 2494 x 1403
  // target.
  p.scale = std::sqrt(std::min(1.0, kStagePixels / (display_width * display_height)));
  if (!render_to_texture || (!shaders && p.scale > 0.85)) {
    p.straight = true;
    return p;
  }
  p.width = static_cast<int>(std::floor(display_width * p.scale));
  p.height = static_cast<int>(std::floor(display_height * p.scale));
  if (shaders) {
    // At least 1, because 0 means no bloom.
    p.glow_width = std::max(1, p.width / 4);
    p.glow_height = std::max(1, p.height / 4);
  }
  return p;
}

}  // namespace qlv::Stage
