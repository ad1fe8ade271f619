#include "host/music.hpp"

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

void HostMusic::stop() {
  hold();
  path_.clear();
}

void HostMusic::hold() {
  if (!held_) held_ = seconds();
}

void HostMusic::resume() {
  if (!held_) return;
  start_ = clock_.seconds() - *held_;
  held_.reset();
}

void HostMusic::seek(double seconds) {
  if (held_)
    held_ = seconds;
  else
    start_ = clock_.seconds() - seconds;
}

}  // namespace qlv::host
