/*
 * Works out where the stage's camera stands from the scene's beat, and holds the colours, lights
 * and glow settings it is drawn with. SetShots and each update go through aim(), which has
 * camera_at() pick, mix and sway a shot and keeps the result. The camera is computed afresh from
 * the beat, so uneven frames build up no error.
 */
#include "scene/stage.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "scene/scene.hpp"

namespace qlv::scene {

namespace {

double Lerp(double a, double b, double t) {
  return a + (b - a) * t;
}

Vec3 Lerp(const Vec3& a, const Vec3& b, double t) {
  return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}

// Still at both ends.
double Smooth(double t) {
  return t * t * t * (t * (6 * t - 15) + 10);
}

// The sway's figure of eight: a period of 8 beats, sway x 6 units across and x 3 up and down.
constexpr double kSwayBeats = 8, kSwayAcross = 6, kSwayUp = 3;

}  // namespace

Stage::Stage() : Chained<Stage, Frame>(Kind::Stage) {
  camera_ = {{0, -560, 1350}, {0, -330, -420}, 50, 0};
}

Stage& Stage::SetShots(std::span<const StageShot> shots, double beats, double n) & {
  shots_.assign(shots.begin(), shots.end());
  beats_ = beats > 0 ? beats : 16;
  glide_ = std::max(0.0, n);
  // Set before aim(), because camera_at() compares the start of a shot with it. Without a scene
  // the beat counts as 0.
  given_at_ = scene() ? scene()->beat() : 0;
  aim();
  return *this;
}

Stage& Stage::SetDepthRange(double near, double far) & {
  if (near > 0 && far > near) {
    near_ = near;
    far_ = far;
  }
  return *this;
}

Stage& Stage::SetDangerColor(const Color& c) & {
  danger_ = c;
  return *this;
}

Stage& Stage::SetFailedColor(const Color& c) & {
  failed_ = c;
  return *this;
}

Stage& Stage::SetLight(int slot, const StageLight& light) & {
  if (slot >= 1 && slot <= kLights) lights_[static_cast<std::size_t>(slot - 1)] = light;
  return *this;
}

Stage& Stage::SetPlayState(bool danger, bool failed) & {
  in_danger_ = danger;
  failed_now_ = failed;
  return *this;
}

Stage& Stage::SetBloom(bool on) & {
  bloom_ = on;
  return *this;
}

Stage& Stage::SetBloomShaders(BloomShaders shaders) & {
  // A new object replaces the old one instead of being written into, so copies sharing the earlier
  // shaders keep them.
  bloom_shaders_ = std::make_shared<const BloomShaders>(std::move(shaders));
  return *this;
}

bool Stage::bloom() const {
  const BloomShaders& s = *bloom_shaders_;
  return bloom_ && !s.bright.empty() && !s.across.empty() && !s.down.empty();
}

Stage& Stage::SetPresentedSizes(int world_width, int world_height, int glow_width,
                                int glow_height) & {
  // A pair counts only when both its sides are positive: 1280 by 0 is stored as 0 by 0.
  const bool world = world_width > 0 && world_height > 0;
  world_width_ = world ? world_width : 0;
  world_height_ = world ? world_height : 0;
  const bool glow = glow_width > 0 && glow_height > 0;
  glow_width_ = glow ? glow_width : 0;
  glow_height_ = glow ? glow_height : 0;
  return *this;
}

Stage& Stage::SetBloomStrength(double strength) & {
  bloom_strength_ = std::clamp(strength, 0.0, 1.0);
  return *this;
}

Color Stage::play_tint() const {
  if (failed_now_) return failed_;
  if (in_danger_) return danger_;
  return {1, 1, 1, 1};
}

StageShot Stage::camera_at(double beat, int* shot) const {
  // Without a list the camera stays as it last stood, its sway not added again.
  if (shots_.empty()) {
    if (shot) *shot = 0;
    return camera_;
  }
  const auto count = static_cast<long long>(shots_.size());
  // Before the song's first beat, the first shot.
  const double turns = std::floor(std::max(0.0, beat) / beats_);
  const long long k = ((static_cast<long long>(turns) % count) + count) % count;
  if (shot) *shot = static_cast<int>(k) + 1;
  const StageShot& now = shots_[static_cast<std::size_t>(k)];
  StageShot c = now;
  const double into = beat - turns * beats_;
  // A shot that was showing as the list was given shows as it is; later ones glide in.
  const bool changed_since = turns > 0 && turns * beats_ > given_at_;
  // With three 16-beat shots given at beat 0 and a glide of 8, beat 20 is 4 beats into shot 2, so
  // t is Smooth(0.5) = 0.5, half way from shot 1. Given at beat 18, the list shows shot 2 unmixed,
  // and shot 3 glides in from beat 32.
  if (glide_ > 0 && count > 1 && into < glide_ && changed_since) {
    const StageShot& before = shots_[static_cast<std::size_t>((k + count - 1) % count)];
    const double t = Smooth(into / glide_);
    c.eye = Lerp(before.eye, now.eye, t);
    c.at = Lerp(before.at, now.at, t);
    c.fov = Lerp(before.fov, now.fov, t);
    c.sway = Lerp(before.sway, now.sway, t);
  }
  // Added after the mix and timed by the song's beat, not the shot's, so it runs on smoothly
  // across shot changes. With sway 1, beat 2 moves the eye 6 units across and none up or down.
  if (c.sway != 0) {
    const double phase = 2 * std::numbers::pi * beat / kSwayBeats;
    c.eye.x += c.sway * kSwayAcross * std::sin(phase);
    c.eye.y += c.sway * kSwayUp * std::sin(2 * phase);
  }
  return c;
}

void Stage::aim() {
  camera_ = camera_at(scene() ? scene()->beat() : 0, &shot_);
}

void Stage::update_self(TimeUnits units) {
  Frame::update_self(units);
  aim();
}

}  // namespace qlv::scene
