#pragma once
// The 3D stage's camera and how the stage is presented: the five-shot cycle taken from out in
// the audience (a new shot every 16 song beats), the fly-in over the back of the crowd that
// lands on the first shot on the build's drop, the pull-back that starts wherever the camera
// stands as the bow begins, and the render targets the world and its glow go through.

#include <array>

namespace qlv::Stage {

struct Vec3d {
  double x = 0, y = 0, z = 0;
  friend bool operator==(const Vec3d&, const Vec3d&) = default;
};

struct CameraShot {
  Vec3d eye, at;
  double fov = 50;  // degrees
  double sway = 0;  // how much the camera drifts about the shot
  friend bool operator==(const CameraShot&, const CameraShot&) = default;
};

// A shot as a wide screen takes it; a tall screen stands further back and sees wider: the eye
// scaled (0.7, 1.15, 1.45) and 16 degrees more.
CameraShot Shot(Vec3d eye, Vec3d at, double fov, double sway, bool tall);
std::array<CameraShot, 5> ShotCycle(bool tall);
// The song beats a shot of the cycle lasts.
inline constexpr int kShotBeats = 16;
// The shot of the cycle showing at a song beat (1-based): a new one every 16 beats.
int ShotAt(double beat);

using CameraPath = std::array<CameraShot, 3>;
CameraPath ArrivalPath(bool tall);
// Made as the bow begins from the eye now and the shot showing.
CameraPath DeparturePath(Vec3d eye_now, const CameraShot& from, bool tall);
// The point of a path at t (0..1): each coordinate and the field of view as a quadratic curve
// through the three shots; no sway.
CameraShot Along(const CameraPath& path, double t);
// t^3 (t (6t - 15) + 10): still at both ends.
double Ease(double t);

// How the world is presented on a display of that many pixels.
struct Presentation {
  bool straight = false;                // drawn straight to the screen, through no render target
  int width = 0, height = 0;            // the world's target
  int glow_width = 0, glow_height = 0;  // the bloom's targets (0: no bloom)
  double scale = 1;
};
// At most 3.5 million pixels: the world's target is the display's size scaled by
// sqrt(min(1, 3.5e6 / pixels)); the bloom (Full with shaders) at a quarter of that each way.
Presentation Present(double display_width, double display_height, bool render_to_texture,
                     bool shaders);

}  // namespace qlv::Stage
