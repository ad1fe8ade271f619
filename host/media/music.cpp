/*
 * Keeps the position of the music as the clock's distance from start_, or as a fixed held_ while
 * it stands still. play clears the hold, timing and cues of what came before, so these have to be
 * set after it, as play_song does. Dims and heard kicks outlast a play.
 */
#include "host/media/music.hpp"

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
  cues_.reset();
}

void HostMusic::stop() {
  // Held before the path goes, since seconds() answers 0 for an empty path without a hold.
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
  // Clock 100 and a hold at 30 give start_ 70, so the position goes on from 30.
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

void HostMusic::play_song(const std::string& path, const SongTiming* timing, LightCueTrack heard,
                          double seconds) {
  play(path);
  seek(seconds);
  // The closure owns a copy, so the caller's timing need not outlive this call.
  set_timing([t = timing ? *timing : SongTiming{}](double s) {
    return MusicTiming{t.beat_of(s), t.bpm_of(s) / 60};
  });
  hear_cues(std::move(heard), kHeardAfter);
}

void HostMusic::hear_cues(LightCueTrack cues, double after) {
  cues_ = std::move(cues);
  cues_after_ = after;
}

const LightCueTrack* HostMusic::heard_cues() const {
  return cues_ && !path_.empty() && seconds() >= cues_after_ ? &*cues_ : nullptr;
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
