#include "scene/model.hpp"

#include <algorithm>
#include <cmath>

#include "scene/context.hpp"

namespace qlv::scene {

Model Model::make(std::string_view path) {
  Model m;
  m.path_.assign(path);
  return m;
}

Model& Model::playanimation(std::string_view loop, double blend_seconds) & {
  previous_ = std::move(loop_);
  loop_.assign(loop);
  blend_time_ = std::max(0.0, blend_seconds);
  blend_elapsed_ = 0;
  frame_ = 0;
  return *this;
}

Model& Model::lockbeats(int beats) & {
  locked_beats_ = std::max(0, beats);
  return *this;
}

Model& Model::rate(double speed) & {
  speed_ = speed;
  return *this;
}

double Model::beat_fraction() const {
  if (locked_beats_ <= 0) return 0;
  const double b = CurrentBeat() / locked_beats_;
  return b - std::floor(b);
}

double Model::blend_weight() const {
  if (blend_time_ <= 0 || blend_elapsed_ >= blend_time_) return 0;
  return 1 - blend_elapsed_ / blend_time_;
}

void Model::update_self(double dt) {
  blend_elapsed_ += dt;
  if (locked_beats_ == 0) frame_ += dt * kFramesPerSecond * speed_;
}

}  // namespace qlv::scene
