/*
 * Keeps a playback position against a clock: while running it is the clock less start_, while held
 * it is the fixed value in held_, and seek() and resume() rewrite whichever is in force.
 */
#include "host/music.hpp"

#include <algorithm>
#include <utility>

namespace qlv::host {

double HostMusic::seconds() const {
  if (held_) return *held_;
  return path_.empty() ? 0 : clock_.seconds() - start_;
}

std::optional<MusicTiming> HostMusic::timing() const {
  if (!timing_) return std::nullopt;
  return timing_(seconds());
}

void HostMusic::play(const std::string& path) {
  path_ = path;
  start_ = clock_.seconds();
  held_.reset();
  timing_ = nullptr;
}

// Held before the path is cleared: with an empty path seconds() gives 0, and the position reached
// would be lost.
void HostMusic::stop() {
  hold();
  path_.clear();
}

void HostMusic::dim(double volume, double seconds) {
  dim_volume_ = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
  dim_until_ = clock_.seconds() + seconds;
}

double HostMusic::volume() const {
  return clock_.seconds() < dim_until_ ? dim_volume_ : 1;
}

void HostMusic::hold() {
  if (!held_) held_ = seconds();
}

void HostMusic::resume() {
  if (!held_) return;
  // Held at 12 with the clock at 100, start_ becomes 88, so seconds() goes on from 12.
  start_ = clock_.seconds() - *held_;
  held_.reset();
}

void HostMusic::seek(double seconds) {
  if (held_)
    held_ = seconds;
  else
    start_ = clock_.seconds() - seconds;
}

void HostMusic::hear_kick(double strength) {
  heard_ = std::max(heard_, strength);
}

double HostMusic::heard_kick() {
  return std::exchange(heard_, 0);
}

void HostMusic::play_part(const MusicPart& part) {
  last_part_ = part;
  if (part.path.empty()) {
    stop();
    return;
  }
  play(part.path);
  seek(part.start);
}

}  // namespace qlv::host
