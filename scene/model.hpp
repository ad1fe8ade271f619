#pragma once
// A 3D model from a file (glTF), with the loop interface the screens use: start a named loop
// with a blend time, lock the loop to a number of song beats, play at a speed. Nothing is
// rendered here; the loop's place is kept so that a host can draw or approximate it.

#include <optional>
#include <string>
#include <string_view>

#include "scene/actor.hpp"

namespace qlv::scene {

class Model : public Chained<Model> {
 public:
  static constexpr double kFramesPerSecond = 30;

  static Model make(std::string_view path);
  Model() : Chained<Model>(Kind::Model) {}

  // Starts the named loop from its first frame, blending from the last over `blend_seconds`.
  Model& playanimation(std::string_view loop, double blend_seconds = 0) &;
  QLV_SCENE_RVALUE_SETTER(Model, playanimation)
  // The loop lasts `beats` song beats and follows the beat (0 releases it to the clock).
  Model& lockbeats(int beats) &;
  QLV_SCENE_RVALUE_SETTER(Model, lockbeats)
  Model& rate(double speed) &;
  QLV_SCENE_RVALUE_SETTER(Model, rate)

  const std::string& path() const { return path_; }
  const std::string& animation() const { return loop_; }
  const std::string& previous_animation() const { return previous_; }
  int locked_beats() const { return locked_beats_; }
  double speed() const { return speed_; }
  // How many frames (at 30 a second) the loop playing lasts, where the platform can tell.
  std::optional<int> frames() const;
  // Frames into the loop at 30 a second times the speed (while not locked to beats).
  double frame() const;
  // While locked: how far through the loop the beat is, 0 to 1.
  double beat_fraction() const;
  // How much of the previous loop still shows: 1 as a blend starts, 0 once done.
  double blend_weight() const;

 protected:
  void update_self(TimeUnits units) override;

 private:
  std::string path_, loop_, previous_;
  TimeUnits blend_time_ = 0, blend_elapsed_ = 0;
  int locked_beats_ = 0;
  double speed_ = 1;
  // The frame reached at the last change of loop or speed, and the time since (not counted
  // while locked to the beat).
  double frame_base_ = 0;
  TimeUnits loop_time_ = 0;
};

}  // namespace qlv::scene
