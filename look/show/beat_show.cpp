#include "look/show/beat_show.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <utility>

#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "look/look.hpp"

namespace qlv::Show {
namespace {

constexpr double kMaxFrame = 0.1;               // longest frame the show counts, seconds
constexpr double kStillAfter = 0.3;             // music seconds standing still this long: carry on
constexpr double kJumpBack = 0.05;              // beats the beat may go back without a jump
constexpr double kJumpAhead = 2;                // beats it may go ahead
constexpr double kSlowest = 0.5, kFastest = 8;  // beats per second
constexpr int kMostSixteenths = 8;              // a longer gap restarts the count

// The kinds of part.
enum Kind { kCalm = 0, kGroove = 1, kLoud = 2 };

// The phrase's pair of colours, by phrase mod 8; the first is the primary colour.
constexpr std::array<std::pair<Color, Color>, 8> kPalettes{{
    {Look::Colors.Cyan, Look::Colors.Magenta},
    {Look::Colors.Violet, Look::Colors.Cyan},
    {Look::Colors.Magenta, Look::Colors.Blue},
    {Look::Colors.Blue, Look::Colors.Pink},
    {Look::Colors.Cyan, Look::Colors.Violet},
    {Look::Colors.Pink, Look::Colors.Gold},
    {Look::Colors.Green, Look::Colors.Cyan},
    {Look::Colors.Magenta, Look::Colors.Violet},
}};

// The loudness of music about which nothing is known, one value per 32 beats.
constexpr std::array<double, 8> kArc{0.5, 0.62, 0.74, 0.82, 0.5, 0.3, 0.18, 0.68};

long long FloorDiv(long long x, long long n) {
  return x >= 0 ? x / n : -((-x + n - 1) / n);
}
long long FloorMod(long long x, long long n) {
  return x - n * FloorDiv(x, n);
}
long long Floor(double x) {
  return static_cast<long long>(std::floor(x));
}

// The plain beat's kick on sixteenth i for a kind of part, as a digit.
int PlainKick(int kind, long long i) {
  switch (kind) {
    case kCalm:
      return FloorMod(i, 8) == 0 ? 6 : 0;
    case kLoud:
      return FloorMod(i, 4) == 0 ? 8 : 0;
    default:
      return FloorMod(i, 4) == 0 ? 7 : 0;
  }
}

// The kind of part for a loudness, given the kind it was: a part hovering between two keeps
// its look.
int KindFor(double x, int was) {
  if (x > 0.62) return kLoud;
  if (x < 0.28) return kCalm;
  if (was == kLoud && x < 0.55) return kGroove;
  if (was == kCalm && x > 0.34) return kGroove;
  return was;
}

// A theme sound's cue name: its file name without folder and extension; nothing for any other
// path, or a name without an extension.
std::optional<std::string> CueName(const std::optional<std::string>& path) {
  if (!path) return std::nullopt;
  std::string lower = *path;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!lower.starts_with("/themes/")) return std::nullopt;
  const std::string file = path->substr(path->rfind('/') + 1);
  const auto dot = file.rfind('.');
  if (dot == std::string::npos) return std::nullopt;
  return file.substr(0, dot);
}

}  // namespace

BeatShow::BeatShow(const System& sys, State& record) : sys_(sys), state_(record) {}

const LightCues& BeatShow::Cues() {
  if (!cues_) {
    const std::string path = sys_.svc.theme.folder_path() + "/" + kLightCuesFile;
    std::vector<std::string> problems;
    if (auto text = sys_.svc.files.read(path))
      cues_ = ParseLightCues(*text, &problems);
    else
      cues_.emplace();
    for (const auto& p : problems) sys_.svc.log.warn(path + " " + p);
  }
  return *cues_;
}

const std::optional<TimingRecord>& BeatShow::TimingOf(const std::string& music_path) {
  const std::string path = TimingFilePath(music_path);
  auto it = timings_.find(path);
  if (it != timings_.end()) return it->second;
  std::optional<TimingRecord> record;
  if (auto text = sys_.svc.files.read(path)) {
    std::vector<std::string> problems;
    record = ParseTimingFile(*text, &problems);
    for (const auto& p : problems) sys_.svc.log.warn(path + ": " + p);
    if (!record) sys_.svc.log.warn(path + ": no tempo above 0; the music plays on a steady beat");
  }
  return timings_.emplace(path, std::move(record)).first->second;
}

void BeatShow::Use(const std::optional<std::string>& name) {
  cue_ = nullptr;
  cue_name_.reset();
  if (name) {
    const LightCues& cues = Cues();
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
    music_ = TimingOf(*path);
    if (music_) music_->shift = EnginePrefNumber(sys_, "GlobalOffsetSeconds", 0);
  }
  playing_ = path;
  given_at_ = sys_.svc.clock.seconds();
  following_ = true;
}

bool BeatShow::MoveClock(double dt) {
  const Music* music = sys_.svc.music;
  // Without a report of the music, its seconds count on the game clock from when it was given.
  const double seconds = music ? music->seconds() : sys_.svc.clock.seconds() - given_at_;
  double beat = seconds * 2, bps = 2;  // the engine's steady 120 beats a minute
  on_song_ = false;
  if (auto timing = music ? music->timing() : std::nullopt) {
    beat = timing->beat;
    bps = timing->beats_per_second;
    on_song_ = true;
  } else if (music_) {
    const MusicTiming t = music_->at(seconds);
    beat = t.beat;
    bps = t.beats_per_second;
  }

  if (clock_.seconds != seconds) {
    clock_.seconds = seconds;
    clock_.still = 0;
  } else {
    clock_.still += dt;
  }
  if (clock_.ready && clock_.still > kStillAfter) {
    // The music's clock stands still (a pause, music stopped): the beat carries on.
    beat = clock_.beat + dt * clock_.bps;
    bps = clock_.bps;
  }
  bps = std::clamp(bps, kSlowest, kFastest);

  const bool jumped =
      !clock_.ready || beat < clock_.beat - kJumpBack || beat > clock_.beat + kJumpAhead;
  const double bpm = bps * 60;
  auto factor = [](bool half) { return half ? 0.5 : 1.0; };
  if (jumped) {
    clock_.half = bpm >= 150;
    clock_.base = 0;
  } else if (Floor(beat / 4) != Floor(clock_.beat / 4)) {
    // Half time changes only on a bar line, the light beat carrying on from where it was.
    bool half = clock_.half;
    if (bpm < 140) half = false;
    if (bpm >= 160) half = true;
    if (half != clock_.half) {
      const double line = 4.0 * static_cast<double>(Floor(beat / 4));
      clock_.base += line * (factor(clock_.half) - factor(half));
      clock_.half = half;
    }
  }
  clock_.beat = beat;
  clock_.bps = bps;
  clock_.ready = true;
  state_.beat = beat;
  state_.light = beat * factor(clock_.half) + clock_.base;
  return jumped;
}

double BeatShow::Loudness(long long beat) const {
  if (cue_) return LightCueTrack::Digit(cue_->energy, beat) / 9.0;
  return kArc[static_cast<std::size_t>(FloorMod(FloorDiv(beat, 32), 8))];
}

double BeatShow::LoudnessOver(long long from, int beats) const {
  double sum = 0;
  for (int i = 0; i < beats; ++i) sum += Loudness(from + i);
  return sum / beats;
}

void BeatShow::DecideBar(long long bar, bool jumped) {
  const bool continuing = decided_ && bar == *decided_ + 1 && !jumped;
  decided_ = bar;
  if (jumped || !part_ || FloorMod(bar, 4) == 0)
    part_ = KindFor(LoudnessOver(4 * bar, 16), part_.value_or(mode_));
  const double loud = LoudnessOver(4 * bar, 4);
  int kind = *part_;
  if (loud > 0.7) {
    kind = kLoud;  // the music goes off from here
    part_ = kLoud;
  } else if (loud < 0.25) {
    kind = kCalm;  // a breakdown of one bar
  }
  if (kind == kLoud && mode_ < kLoud && continuing) state_.hit = 1;
  mode_ = kind;
}

void BeatShow::PlaySixteenth(long long i) {
  const int digit = cue_ ? LightCueTrack::Digit(cue_->kick, i) : PlainKick(mode_, i);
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
  // A theme sound's cues belong to that sound: on a song's own beats the song plays.
  if (on_song_ && cue_name_) Use(std::nullopt);

  const long long bar = Floor(state_.beat / 4);
  if (bar != decided_ || jumped) DecideBar(bar, jumped);

  const long long s = Floor(4 * state_.beat);
  if (!last_ || s < *last_ || s - *last_ > kMostSixteenths) last_ = s - 1;
  for (long long i = *last_ + 1; i <= s; ++i) PlaySixteenth(i);
  last_ = s;

  state_.kick *= std::exp(-7 * dt);
  state_.hit *= std::exp(-2.2 * dt);
  const Color& target = kPalettes[static_cast<std::size_t>(FloorMod(FloorDiv(bar, 8), 8))].first;
  Color& c = state_.primary;
  const double fade = c.r + c.g + c.b == 0 ? 1 : std::min(1.0, 2 * dt);
  c.r += (target.r - c.r) * fade;
  c.g += (target.g - c.g) * fade;
  c.b += (target.b - c.b) * fade;
  return state_;
}

}  // namespace qlv::Show
