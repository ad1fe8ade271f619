/*
 * Turns the playing music into the shared State record, at most once per reading of the game
 * clock. Update moves the clock first, then settles the kind of the bar, then plays the sixteenths
 * passed since the last update: both later steps need the new beat, and the kick threshold depends
 * on the bar's kind. Loudness and kicks come from the cue track when there is one, otherwise from
 * the fixed patterns.
 */
#include "look/show/beat_show.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "look/show/show_rules.hpp"
#include "look/show/show_sources.hpp"

namespace qlv::Show {
namespace {

constexpr double kMaxFrame = 0.1;   // longest frame the show counts, seconds
constexpr int kMostSixteenths = 8;  // a longer gap restarts the count

}  // namespace

BeatShow::BeatShow(const System& sys, State& record) : sys_(sys), state_(record) {}

void BeatShow::Use(const std::optional<std::string>& name) {
  cue_ = nullptr;
  cue_name_.reset();
  if (name) {
    const LightCues& cues = ThemeLightCues(sys_);
    if (auto it = cues.find(*name); it != cues.end()) {
      cue_ = &it->second;
      cue_name_ = name;
    }
  }
  music_.reset();
  last_.reset();
}

void BeatShow::UseMusic(const std::optional<std::string>& path) {
  Use(CueName(path));
  if (path) {
    music_ = TimingFileOf(sys_, *path);
    if (music_) music_->shift = EnginePrefNumber(sys_, "GlobalOffsetSeconds", 0);
  }
  playing_ = path;
  given_at_ = sys_.svc.clock.seconds();
  following_ = true;
}

bool BeatShow::MoveClock(double dt) {
  return clock_.Move(ReadMusic(sys_, music_, given_at_, on_song_), dt);
}

void BeatShow::UseCues(const std::optional<LightCueTrack>& cues) {
  // Use comes first because it clears cue_, which is then pointed at this object's own copy of the
  // track.
  Use(std::nullopt);
  given_ = cues;
  if (given_) cue_ = &*given_;
  following_ = false;
}

double BeatShow::Loudness(long long beat) const {
  if (cue_) return LightCueTrack::Digit(cue_->energy, beat) / 9.0;
  return ArcLoudness(beat);
}

double BeatShow::LoudnessOver(long long from, int beats) const {
  double sum = 0;
  for (int i = 0; i < beats; ++i) sum += Loudness(from + i);
  return sum / beats;
}

void BeatShow::DecideBar(long long bar, bool jumped) {
  const bool continuing = decided_ && bar == *decided_ + 1 && !jumped;
  decided_ = bar;
  // Four bars make a half-phrase, judged by the 16 beats ahead: bar 8 averages beats 32 to 47.
  if (jumped || !part_ || FloorMod(bar, 4) == 0)
    part_ = KindFor(LoudnessOver(4 * bar, 16), part_.value_or(mode_));
  const int kind = BarKind(LoudnessOver(4 * bar, 4), *part_);
  // Only a step from the bar directly before sets off the hit, so jumping into a loud part does
  // not.
  if (kind == kLoud && mode_ < kLoud && continuing) state_.hit = 1;
  mode_ = kind;
}

void BeatShow::PlaySixteenth(long long i) {
  const int digit = cue_ ? LightCueTrack::Digit(cue_->kick, i) : PlainBeat(mode_, i).kick;
  // Quiet parts count only the firmer kicks.
  if (digit >= (mode_ == kCalm ? 4 : 3)) state_.kick = std::max(state_.kick, digit / 9.0);
}

const State& BeatShow::Update() {
  const double now = sys_.svc.clock.seconds();
  if (now_ == now) return state_;
  const double dt = now_ ? std::clamp(now - *now_, 0.0, kMaxFrame) : 0;
  now_ = now;

  if (following_ && sys_.svc.music) {
    const std::string path = sys_.svc.music->path();
    if (!path.empty() && path != playing_) UseMusic(path);
  }
  const bool jumped = MoveClock(dt);
  state_.beat = clock_.beat();
  state_.light = clock_.light();
  // A theme sound's cues belong to that sound: on a song's own beats the song plays.
  if (on_song_ && cue_name_) Use(std::nullopt);

  const long long bar = Floor(state_.beat / 4);
  if (bar != decided_ || jumped) DecideBar(bar, jumped);

  const long long s = Floor(4 * state_.beat);
  // After a step back or a long gap only the present sixteenth plays: with last_ at 20 and s at
  // 40, the count resumes at 40.
  if (!last_ || s < *last_ || s - *last_ > kMostSixteenths) last_ = s - 1;
  for (long long i = *last_ + 1; i <= s; ++i) PlaySixteenth(i);
  last_ = s;

  // Exponential decay fades alike at different frame rates; a kick halves in about 0.1 s.
  state_.kick *= std::exp(-7 * dt);
  state_.hit *= std::exp(-2.2 * dt);
  Color& c = state_.primary;
  Blend(c, kPalettes[PaletteOf(FloorDiv(bar, 8))].first,
        c.r + c.g + c.b == 0 ? 1 : std::min(1.0, 2 * dt));
  return state_;
}

}  // namespace qlv::Show
