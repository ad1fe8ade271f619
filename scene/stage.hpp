#pragma once
// The 3D stage display class: a frame whose children stand in a 3D world (x to the audience's
// right, y down with the floor at 0, z toward the camera) and are seen through a camera, lit by
// three lights and tinted while the play is in danger or has failed. The host renders it.
//
// The camera takes the shots of the list it was given in turn, a new shot every `beats` song
// beats of its scene's beat counted from beat 0 (the first shot before it); over the first `n`
// beats of a shot that comes after the list was given it glides from the shot before (eased,
// still at both ends), so a list takes over from wherever the camera was given it without a
// jump; n = 0 cuts, and a one-shot list given with 0 is shown exactly.
// A shot's sway drifts the camera about it: its eye moves on a slow figure of eight, sway x 6
// units across and sway x 3 up and down, once every 8 beats; 0 holds it still.

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "scene/frame.hpp"

namespace qlv::scene {

struct StageShot {
  Vec3 eye, at;
  double fov = 50;  // degrees
  double sway = 0;
  friend bool operator==(const StageShot&, const StageShot&) = default;
};

struct StageLight {
  Vec3 direction;  // from the stage toward the light (up is negative y)
  Color ambient{0, 0, 0, 1}, diffuse{0, 0, 0, 1};
  friend bool operator==(const StageLight&, const StageLight&) = default;
};

class Stage : public Chained<Stage, Frame> {
 public:
  static constexpr int kLights = 3;

  static Stage make() { return Stage(); }
  Stage();

  // The camera takes these shots in turn, a new one every `beats` song beats, gliding over `n`.
  Stage& SetShots(std::span<const StageShot> shots, double beats, double n) &;
  Stage& SetDepthRange(double near, double far) &;
  Stage& SetDangerColor(const Color& c) &;
  Stage& SetFailedColor(const Color& c) &;
  // Slot 1 to 3; another slot changes nothing.
  Stage& SetLight(int slot, const StageLight& light) &;
  // How the play stands: the stage is tinted with the danger colour while in danger, with the
  // failed colour once failed (failed wins).
  Stage& SetPlayState(bool danger, bool failed) &;
  // The glow over what is brightest (the stage's bloom): three fragment shaders, run in turn at
  // the glow's size (the bright pass on the world's picture, then a blur across and one down),
  // the last one's picture added back over the world. Off unless asked; with an empty
  // shader there is no glow.
  struct BloomShaders {
    std::string bright, across, down;
    friend bool operator==(const BloomShaders&, const BloomShaders&) = default;
  };
  Stage& SetBloom(bool on) &;
  QLV_SCENE_RVALUE_SETTER(Stage, SetBloom)
  Stage& SetBloomShaders(BloomShaders shaders) &;
  // How strongly the glow is added back, 0 to 1.
  Stage& SetBloomStrength(double strength) &;
  QLV_SCENE_RVALUE_SETTER(Stage, SetBloomStrength)
  // The sizes in pixels of the world's picture and of the glow's, when the stage is presented
  // through pictures of its own (0 by 0: the world is drawn at the screen's size and the glow
  // at a quarter of it each way). The world's picture is shown stretched over the screen.
  Stage& SetPresentedSizes(int world_width, int world_height, int glow_width, int glow_height) &;

  // The camera's eye now, and the 1-based index of the shot showing in the list last given
  // (0 before any).
  Vec3 GetEye() const { return camera_.eye; }
  int GetShot() const { return shot_; }

  // The camera as it stands now (its sway included).
  const StageShot& camera() const { return camera_; }
  // The camera at a beat, from the list last given.
  StageShot camera_at(double beat, int* shot = nullptr) const;
  double depth_near() const { return near_; }
  double depth_far() const { return far_; }
  const std::array<StageLight, kLights>& lights() const { return lights_; }
  // The tint the stage is drawn with now: white, or the danger or failed colour.
  Color play_tint() const;
  // Whether the glow is drawn: asked for, with its three shaders.
  bool bloom() const;
  const BloomShaders& bloom_shaders() const { return *bloom_shaders_; }
  double bloom_strength() const { return bloom_strength_; }
  int world_width() const { return world_width_; }
  int world_height() const { return world_height_; }
  int glow_width() const { return glow_width_; }
  int glow_height() const { return glow_height_; }

 protected:
  void update_self(TimeUnits units) override;

 private:
  // Moves the camera to the scene's beat now.
  void aim();

  std::vector<StageShot> shots_;
  double beats_ = 16, glide_ = 0;
  double given_at_ = 0;  // the beat the list was given at
  StageShot camera_;
  int shot_ = 0;
  double near_ = 10, far_ = 8000;
  Color danger_{1, 1, 1, 1}, failed_{1, 1, 1, 1};
  bool in_danger_ = false, failed_now_ = false, bloom_ = false;
  double bloom_strength_ = 0.55;
  // Shared by the copies a stage's build makes of it.
  std::shared_ptr<const BloomShaders> bloom_shaders_ = std::make_shared<const BloomShaders>();
  int world_width_ = 0, world_height_ = 0, glow_width_ = 0, glow_height_ = 0;
  std::array<StageLight, kLights> lights_{};
};

}  // namespace qlv::scene
