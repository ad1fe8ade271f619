#include "scene/model.hpp"

#include <algorithm>
#include <cmath>

#include "scene/runtime.hpp"
#include "scene/scene.hpp"

namespace qlv::scene {

Model Model::make(std::string_view path) {
  Model m;
  m.path_.assign(path);
  return m;
}

Model& Model::playanimation(std::string_view loop, double blend_seconds) & {
  // The loop's name may be a view of this model's own (a loop started again): copied before the
  // old name is moved aside.
  previous_.assign(loop_);
  loop_.assign(loop);
  blend_time_ = UnitsIn(blend_seconds);
  blend_elapsed_ = 0;
  frame_base_ = 0;
  loop_time_ = 0;
  return *this;
}

std::optional<int> Model::frames() const {
  Runtime& runtime = scene() ? scene()->runtime() : Runtime::Current();
  TextureInfo* info = runtime.textures();
  return info ? info->model_frames(path_, loop_) : std::nullopt;
}

Model& Model::lockbeats(int beats) & {
  locked_beats_ = std::max(0, beats);
  return *this;
}

Model& Model::rate(double speed) & {
  // The frame reached stays; the new speed counts from here.
  frame_base_ = frame();
  loop_time_ = 0;
  speed_ = speed;
  return *this;
}

double Model::beat_fraction() const {
  if (locked_beats_ <= 0) return 0;
  const double b = (scene() ? scene()->beat() : 0) / locked_beats_;
  return b - std::floor(b);
}

double Model::blend_weight() const {
  if (blend_time_ <= 0 || blend_elapsed_ >= blend_time_) return 0;
  return 1 - static_cast<double>(blend_elapsed_) / static_cast<double>(blend_time_);
}

double Model::frame() const {
  return frame_base_ + SecondsOf(loop_time_) * kFramesPerSecond * speed_;
}

void Model::update_self(TimeUnits units) {
  if (blend_elapsed_ < blend_time_) blend_elapsed_ += units;
  if (locked_beats_ == 0) loop_time_ += units;
}

}  // namespace qlv::scene
