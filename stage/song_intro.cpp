#include "stage/song_intro.hpp"

#include <algorithm>
#include <cmath>

#include "core/system.hpp"
#include "gameplay/entrance.hpp"

namespace qlv::Stage {

double SongIntro::Now() const {
  return sys_.svc.clock.seconds();
}

void SongIntro::Begin() {
  build_ = Now();
  bow_.reset();
  snares_heard_ = 0;
  drop_heard_ = false;
  wrapped_ = true;
}

std::optional<double> SongIntro::Time() {
  if (!build_) return std::nullopt;
  const double t = Now() - *build_;
  if (t <= qlv::Intro::kMusic) return t;
  build_.reset();
  return std::nullopt;
}

void SongIntro::End(bool all_failed) {
  build_.reset();
  bow_ = Now();
  failed_ = all_failed;
  flare_heard_ = false;
  wrapped_ = true;
}

std::optional<double> SongIntro::BowTime() const {
  if (!bow_) return std::nullopt;
  const double b = Now() - *bow_;
  if (b <= kBow + 0.5) return b;
  return std::nullopt;
}

bool SongIntro::JustBowed() const {
  return bow_ && Now() - *bow_ < kBow + 3;
}

void SongIntro::LayOver(Show::State& s) {
  if (!wrapped_) return;
  if (auto t = Time()) {
    const auto snares = qlv::Intro::Snares();
    while (snares_heard_ < kSnareCount && snares[static_cast<std::size_t>(snares_heard_)] <= *t) {
      ++snares_heard_;
      s.snare = std::max(s.snare, qlv::Intro::SnareStrength(snares_heard_));
    }
    if (*t < qlv::Intro::kDrop) {
      // The energy climbs with the riser.
      const double climb = *t / qlv::Intro::kDrop;
      s.energy = 0.2 + 0.8 * std::pow(climb, 1.5);
      s.mode = climb > 0.5 ? 1 : 0;
    } else {
      if (!drop_heard_) {
        drop_heard_ = true;
        s.hit = 1;
        s.kick = 1;
      }
      s.mode = 2;
      s.energy = std::max(s.energy, 0.85);
    }
    return;
  }
  if (auto b = BowTime()) {
    if (failed_) {
      // The power going: everything the lights play winds down to nothing within 0.6 s.
      const double left = std::max(0.0, 1 - *b / 0.6);
      s.mode = 0;
      s.energy *= left;
      s.kick *= left;
      s.snare = s.hat = s.hit = 0;
      s.bass = 0;
      s.cabinet[4] = s.cabinet[5] = 0;
      s.dir.fill(0);
    } else if (!flare_heard_) {
      flare_heard_ = true;  // the lights flare
      s.hit = 1;
      s.kick = 1;
      s.mode = 2;
      s.energy = 1;
    }
    return;
  }
  wrapped_ = false;  // nothing left to hear: the plain update from the next call on
}

}  // namespace qlv::Stage
