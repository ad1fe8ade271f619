/*
 * Lays two timed sequences over the light show's state: a build-up of snares that ends in a drop,
 * and a bow at the end. Begin and End each note the clock's time and cancel the other sequence,
 * and LayOver then works out from the time passed what to change in the state it is given. A flag
 * set by both lets LayOver return at once when neither is running. Separate helpers tell which
 * screens take a bow and hide the gameplay display until it is to be restored.
 */
#include "stage/song_intro.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gameplay/gameplay_layers.hpp"
#include "platform/clock.hpp"
#include "scene/actor.hpp"
#include "scene/frame.hpp"
#include "stage/context.hpp"

namespace qlv::Stage {

// Snares count from 1: the 1st falls on beat 0, the 5th on beat 2, the 9th on beat 3 and the 16th
// on beat 3.875.
double SongIntro::SnareTime(int i) {
  // Four eighths from beat 0, four sixteenths from beat 2, eight thirty-seconds from beat 3.
  double beat = 0;
  if (i <= 4)
    beat = 0.5 * (i - 1);
  else if (i <= 8)
    beat = 2 + 0.25 * (i - 5);
  else
    beat = 3 + 0.125 * (i - 9);
  return beat * kBeat;
}

// Rises from 0.35 for snare 1 to 1 for snare 16. Below 1 the base turns negative, which pow cannot
// raise to 1.3.
double SongIntro::SnareStrength(int i) {
  return 0.35 + 0.65 * std::pow((i - 1) / 15.0, 1.3);
}

double SongIntro::Now() const {
  return cx_.clock.seconds();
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
  if (t <= kMusic) return t;
  // Forgets the build-up once it is over, so later calls return nothing without reading the clock.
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

// Leaves bow_ set when the time is up, because JustBowed still needs it for another 2.5 s.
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
    // A slow frame may pass several snares. All are counted, and the strongest one shows.
    while (snares_heard_ < kSnareCount && SnareTime(snares_heard_ + 1) <= *t) {
      ++snares_heard_;
      s.snare = std::max(s.snare, SnareStrength(snares_heard_));
    }
    if (*t < kDrop) {
      // The energy climbs with the riser.
      const double climb = *t / kDrop;
      s.energy = 0.2 + 0.8 * std::pow(climb, 1.5);
      s.mode = climb > 0.5 ? 1 : 0;
    } else {
      // The flag limits the drop's accents to a single call; mode and energy are held on every
      // call after it.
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

bool TakesABow(const scene::Actor* screen) {
  return screen && std::any_of(kBowingScreens.begin(), kBowingScreens.end(),
                               [screen](const char* name) { return screen->name() == name; });
}

// Hides the pieces at once and returns the function that brings them back. Each piece gets its
// earlier visibility, so one already hidden stays hidden, and a piece gone by then is skipped.
std::function<void()> HideHud(scene::Actor* screen) {
  struct Hidden {
    scene::ActorRef piece;
    bool was;
  };
  std::vector<Hidden> hidden;
  auto hide = [&hidden](scene::Actor* piece) {
    if (!piece) return;
    hidden.push_back({piece->ref(), piece->state().visible});
    piece->visible(false);
  };
  // The gameplay screen's layers by their names, the players' frames on the screen itself or
  // in the screen class's own content (a frame named after the screen).
  auto layer = [](scene::Actor* parent, std::string_view name, std::string_view ours) {
    scene::Actor* found = scene::FindPath(parent, name);
    return found ? found : scene::FindPath(parent, ours);
  };
  // The underlay's children are hidden one by one so that the one named "Stage" stays in view.
  if (scene::Actor* underlay = layer(screen, "Underlay", kGameplayUnderlay))
    for (std::size_t i = 0; i < underlay->child_count(); ++i)
      if (underlay->child_at(i)->name() != "Stage") hide(underlay->child_at(i));
  scene::Actor* content = screen ? scene::FindPath(screen, screen->name()) : nullptr;
  for (const char* name : {"PlayerP1", "PlayerP2"}) {
    scene::Actor* player = scene::FindPath(screen, name);
    hide(player ? player : scene::FindPath(content, name));
  }
  hide(layer(screen, "Overlay", kGameplayOverlay));
  return [hidden = std::move(hidden)]() {
    for (const Hidden& h : hidden)
      if (scene::Actor* piece = h.piece.get()) piece->visible(h.was);
  };
}

}  // namespace qlv::Stage
