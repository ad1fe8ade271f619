/*
 * Update turns the music's position into one shared state record, at most once per clock time. It
 * moves the clock, derives beat, bar and phrase, settles the bar's mode, then plays each sixteenth
 * passed since the last frame, and finally fades the hits and drives the lamps. Use, UseMusic and
 * UseCues choose where hits and loudness come from: a cue track if there is one, else the chart's
 * density for loudness and a plain beat for hits. The mode has to be settled before the
 * sixteenths, because the plain beat depends on it.
 */
#include "stage/light_show.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "core/typed_reads.hpp"
#include "look/show/show_rules.hpp"
#include "look/show/show_sources.hpp"
#include "platform/clock.hpp"
#include "platform/files.hpp"
#include "platform/lights.hpp"
#include "platform/music.hpp"
#include "platform/players.hpp"
#include "platform/song_selection.hpp"
#include "platform/songs.hpp"
#include "platform/theme.hpp"
#include "platform/trackpad.hpp"
#include "stage/cabinet_show.hpp"
#include "stage/context.hpp"

namespace qlv::Stage {
namespace {

using Show::FloorDiv;
using Show::FloorMod;
using Show::kCalm;
using Show::kGroove;
using Show::kLoud;

constexpr double kMaxFrame = 0.1;   // longest frame the show counts, seconds
constexpr int kMostSixteenths = 8;  // a longer gap restarts the count

// The arrows the pad steps through, one per kick that steps (1 left, 2 down, 3 up, 4 right).
constexpr std::array<int, 16> kDance{1, 2, 3, 4, 1, 3, 2, 4, 1, 4, 2, 3, 4, 3, 2, 1};
// The lamps in the order of the state's `cabinet`.
constexpr std::array<std::string_view, 6> kCabinet{
    "MarqueeUpLeft", "MarqueeUpRight", "MarqueeLrLeft", "MarqueeLrRight", "BassLeft", "BassRight"};
constexpr const char* kSilence = "_silent";

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view FolderOf(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

}  // namespace

long long SeedOf(std::string_view name) {
  long long hash = 7;
  // The modulus keeps the product far from overflow, and the unsigned cast gives bytes above 127
  // the same value on every platform. "a" gives 31 * 7 + 97 = 314.
  for (char c : name) hash = (31 * hash + static_cast<unsigned char>(c)) % 1000003;
  return hash;
}

std::optional<std::vector<double>> DensityLevelsOf(const std::vector<int>& notes_per_measure) {
  const std::size_t n = notes_per_measure.size();
  // An empty result, here or for fewer than four busy groups below, makes Loudness fall back to
  // its built-in arc.
  if (n < 4) return std::nullopt;
  std::vector<double> means;  // one per measure: its group's mean
  means.reserve(n);
  std::vector<double> busy;
  for (std::size_t first = 0; first < n; first += 4) {
    // The last group may hold fewer than four measures, so its mean divides by the real count.
    const std::size_t end = std::min(n, first + 4);
    double sum = 0;
    for (std::size_t m = first; m < end; ++m) sum += notes_per_measure[m];
    const double mean = sum / static_cast<double>(end - first);
    for (std::size_t m = first; m < end; ++m) means.push_back(mean);
    if (mean > 0) busy.push_back(mean);
  }
  if (busy.size() < 4) return std::nullopt;
  std::sort(busy.begin(), busy.end());
  const std::size_t c = busy.size();
  // Low and high are near the 15th and 90th percentiles, so a few extreme groups don't set the
  // scale. With ten busy groups they are the 1st and the 9th; the max keeps the index from going
  // below 0.
  const double low = busy[std::max<std::size_t>(1, static_cast<std::size_t>(0.15 * c)) - 1];
  const double high = busy[static_cast<std::size_t>(std::ceil(0.9 * static_cast<double>(c))) - 1];
  for (double& level : means) {
    // Silent groups stay at 0, and a nearly flat chart gets 0.6 throughout. Otherwise, with low 4
    // and high 12, a mean of 8 becomes 0.1 + 0.85 * 0.5 = 0.525.
    if (level == 0) continue;
    level = high - low < 1 ? 0.6 : 0.1 + 0.85 * std::clamp((level - low) / (high - low), 0.0, 1.0);
  }
  return means;
}

LightShow::LightShow(const StageContext& cx, Show::State& record, CabinetShow& cabinet)
    : cx_(cx), s_(record), cabinet_(cabinet) {}

void LightShow::Use(const std::optional<std::string>& name) {
  // Dropped first, since cue_ may point into given_, which is reset just below.
  cue_ = nullptr;
  cue_name_.reset();
  given_.reset();
  if (name) {
    const Show::LightCues& cues = Show::ThemeLightCues(cx_.system);
    if (auto it = cues.find(*name); it != cues.end()) {
      cue_ = &it->second;
      cue_name_ = name;
    }
  }
  music_.reset();
  // Forgetting the last sixteenth makes Update restart its count at the current one.
  s_.last.reset();
}

void LightShow::UseMusic(const std::optional<std::string>& path) {
  // Comes before the timing is loaded, because Use clears music_.
  Use(Show::CueName(path));
  if (path) {
    music_ = Show::TimingFileOf(cx_.system, *path);
    if (music_) music_->shift = EnginePrefNumber(cx_.system, "GlobalOffsetSeconds", 0);
  }
  playing_ = path;
  given_at_ = cx_.clock.seconds();
  following_ = true;
}

void LightShow::UseCues(const std::optional<Show::LightCueTrack>& cues) {
  Use(std::nullopt);
  given_ = cues;
  // Points into this object's own copy, so it stays valid until Use resets given_.
  if (given_) cue_ = &*given_;
  following_ = false;
}

bool LightShow::PlayingSilence() const {
  if (!playing_) return true;
  // No music at all counts as silence above, while a theme without a silent file leaves silence_
  // empty and matches nothing here.
  return silence_ && !silence_->empty() && SameIgnoringCase(*playing_, *silence_);
}

void LightShow::MoveClock() {
  s_.jumped = clock_.Move(Show::ReadMusic(cx_.system, music_, given_at_, on_song_), s_.dt);
}

// Without a song to follow or a named cue, the previous seed stays.
void LightShow::Seed() {
  std::string_view source;
  const Music* music = cx_.music;
  if (on_song_ && music && !music->path().empty())
    source = FolderOf(music->path());  // the folder of the song the clock follows
  else if (cue_name_)
    source = *cue_name_;
  else
    return;
  if (seeded_from_ && *seeded_from_ == source) return;
  seeded_from_ = std::string(source);
  s_.seed = SeedOf(source);
}

const std::vector<double>* LightShow::DensityLevels() {
  const Song* song = cx_.selection.current_song();
  const Steps* steps = cx_.selection.current_steps(cx_.players.master_player());
  if (!density_.known || density_.song != song || density_.steps != steps) {
    // A chart without usable levels is remembered as well, so its analysis isn't repeated every
    // bar. The pointer returned points into this cache, and DecideBar fetches it afresh for each
    // bar.
    density_ = {true, song, steps, {}, false};
    const ChartAnalysis* analysis = steps ? cx_.songs.analysis(*steps) : nullptr;
    if (analysis) {
      if (auto levels = DensityLevelsOf(analysis->notes_per_measure)) {
        density_.bars = std::move(*levels);
        density_.ok = true;
      }
    }
  }
  return density_.ok ? &density_.bars : nullptr;
}

double LightShow::Loudness(long long beat) const {
  if (cue_) return Show::LightCueTrack::Digit(cue_->energy, beat) / 9.0;
  if (bars_) {
    // Beat 13 falls in measure 3. Floor division puts beat -1 in measure -1, which counts as quiet
    // like anything past the chart's end.
    const long long measure = FloorDiv(beat, 4);
    if (measure < 0 || measure >= static_cast<long long>(bars_->size())) return 0;
    return (*bars_)[static_cast<std::size_t>(measure)];
  }
  return Show::ArcLoudness(beat);
}

double LightShow::LoudnessOver(long long from, int beats) const {
  double sum = 0;
  for (int i = 0; i < beats; ++i) sum += Loudness(from + i);
  return sum / beats;
}

void LightShow::DecideBar() {
  const long long bar = s_.bar;
  // Must be worked out before `decided` is overwritten. It is true only when this bar directly
  // follows the last one decided.
  const bool continuing = s_.decided && bar == *s_.decided + 1 && !s_.jumped;
  s_.decided = bar;
  // Set before any loudness is asked for, as Loudness reads bars_.
  bars_ = !cue_ && on_song_ ? DensityLevels() : nullptr;
  if (s_.jumped || !part_ || FloorMod(bar, 4) == 0)
    part_ = Show::KindFor(LoudnessOver(4 * bar, 16), part_.value_or(s_.mode));
  // The part is judged over four bars and kept between every fourth bar, while the bar's own kind
  // comes from its own four beats within that part.
  const int kind = Show::BarKind(LoudnessOver(4 * bar, 4), *part_);
  // s_.mode still holds the previous bar's kind here, so this test has to come before the
  // assignment below.
  if (kind == kLoud && s_.mode < kLoud && continuing) s_.hit = 1;
  s_.mode = kind;
  const double around = LoudnessOver(4 * bar, 8);
  // Two thresholds stop flicker: a loudness of 0.16 leaves `still` as it was, and it takes under
  // 0.13 or over 0.2 to change it. A first bar or a jump uses 0.15 alone.
  if (s_.jumped || !s_.still)
    s_.still = around < 0.15;
  else if (around < 0.13)
    s_.still = true;
  else if (around > 0.2)
    s_.still = false;
}

void LightShow::Step(int arrow) {
  s_.dir[static_cast<std::size_t>(arrow - 1)] = 1;
  s_.step = arrow;
}

void LightShow::LandKick(double strength) {
  // Recorded before the threshold below, so kicks too soft to step still show in `kicked`.
  s_.kicked = std::max(s_.kicked, strength);
  // Quiet parts step only on the firmer kicks.
  if (strength < (s_.mode == kCalm ? 4.0 : 3.0) / 9) return;
  s_.kick = std::max(s_.kick, strength);
  ++s_.steps;
  // The count has just gone up, hence the - 1: step 1 takes entry 0, and step 17 starts the list
  // again.
  Step(kDance[static_cast<std::size_t>(FloorMod(s_.steps - 1, 16))]);
}

void LightShow::PlaySixteenth(long long i) {
  Show::PlainHits d;
  if (cue_)
    d = {Show::LightCueTrack::Digit(cue_->kick, i), Show::LightCueTrack::Digit(cue_->snare, i),
         Show::LightCueTrack::Digit(cue_->hat, i)};
  else
    d = Show::PlainBeat(s_.mode, i);
  // While the music's own kicks are being heard, Update lands those instead, so the plain beat's
  // would double them.
  if (!*s_.hearing) LandKick(d.kick / 9.0);
  if (d.snare >= 3) {
    s_.snare = std::max(s_.snare, d.snare / 9.0);
    if (s_.mode == kLoud && d.snare >= 6) {
      // A jump on the pad: both outer arrows on even bars, both inner ones on odd bars.
      const bool even = FloorMod(s_.bar, 2) == 0;
      Step(even ? 1 : 2);
      Step(even ? 4 : 3);
    }
  }
  if (d.hat >= 3) s_.hat = std::max(s_.hat, d.hat / 9.0);
  // A trackpad ticks with the music's highs: the cue track's, or the plain beat's on the music's
  // own beats; a steady beat that has nothing to do with the music, or silence, never ticks.
  if (Trackpad* pad = cx_.trackpad; pad && (d.snare >= 3 || d.hat >= 3) &&
                                    (cue_ || s_.timed.value_or(false)) &&
                                    !s_.silent.value_or(false))
    pad->rumble_high(std::max(d.snare, d.hat) / 9.0);
}

void LightShow::PlayLamps() {
  const double dt = s_.dt;
  Lights* lights = cx_.lights;
  // A lit lamp jumps to 1 and an unlit one fades exponentially with time, so the fade looks alike
  // at any frame rate.
  for (std::size_t i = 0; i < kCabinet.size(); ++i) {
    if (lights && lights->cabinet_light(kCabinet[i]))
      s_.cabinet[i] = 1;
    else
      s_.cabinet[i] *= std::exp(-9 * dt);
  }
  // Entries 4 and 5 are the bass lamps of kCabinet, so its order must stay as it is.
  s_.bass = std::max(s_.cabinet[4], s_.cabinet[5]);
  // A chart's bass lights land as kicks, so the stage flashes with the hardware; when the
  // drivers show this show's lamps, its bass lights are its kicks already.
  if (!(lights && lights->showing_cabinet_lights())) s_.kick = std::max(s_.kick, 0.85 * s_.bass);

  const double loudness = Loudness(Show::Floor(s_.beat));
  // Eases toward the loudness, closing 15% of the gap in a 0.1 second frame, but snaps to it after
  // a jump.
  s_.energy = s_.jumped ? loudness : s_.energy + (loudness - s_.energy) * std::min(1.0, 1.5 * dt);
  s_.hit *= std::exp(-2.2 * dt);

  const std::size_t entry = Show::PaletteOf(s_.phrase);
  const auto& [first, second] = Show::kPalettes[entry];
  const Color& p = s_.primary;
  // A black primary is taken as not yet set, so the first palette appears at once instead of
  // fading in.
  const double fade = p.r + p.g + p.b == 0 ? 1 : std::min(1.0, 2 * dt);
  Show::Blend(s_.primary, first, fade);
  Show::Blend(s_.secondary, second, fade);

  if (!lights) return;
  const int number = static_cast<int>(entry) + 1;
  // Sends the lightbox its colours only when the palette changes, not every frame.
  if (s_.lightbox_palette != number) {
    s_.lightbox_palette = number;
    lights->set_lightbox_palette(first, second);
  }
  lights->show_cabinet_lights(cabinet_.Fill(s_, lamps_));
}

const Show::State& LightShow::Update() {
  const double now = cx_.clock.seconds();
  // Repeated calls at one clock time return the same state; otherwise hits would land and fade
  // more than once.
  if (s_.now == now) return s_;
  // The first call counts no time, and a long stall counts as 0.1 seconds at most.
  s_.dt = s_.now ? std::clamp(now - *s_.now, 0.0, kMaxFrame) : 0;
  s_.now = now;
  // Looked up once. An empty string records that no file was found, which also stops further
  // searching.
  if (!silence_) {
    silence_.emplace();
    const std::string base = cx_.theme.folder_path() + "/Sounds/" + kSilence;
    for (const char* ext : {".ogg", ".wav", ".mp3"})
      if (cx_.files.exists(base + ext)) {
        *silence_ = base + ext;
        break;
      }
  }

  // The music changed: the menus' music gave way to a song's preview, or back.
  if (following_ && cx_.music) {
    // Switching happens before MoveClock, so the clock already reads the new music's timing in
    // this frame.
    const std::string& path = cx_.music->path();
    if (!path.empty() && path != playing_) UseMusic(path);
  }
  MoveClock();
  // A theme sound's cues belong to that sound: on a song's own beats the song plays.
  if (on_song_ && cue_name_) Use(std::nullopt);

  s_.beat = clock_.beat();
  s_.light = clock_.light();
  s_.bpm = clock_.bps() * 60;
  s_.timed = on_song_ || music_.has_value();
  s_.silent = following_ && !cue_ && !on_song_ && PlayingSilence();
  s_.pace = clock_.bps() * (clock_.half() ? 0.5 : 1);
  s_.flow += s_.dt * s_.pace;
  // Beat 70 is in bar 17 and phrase 2. Rounding down keeps bars four beats long before beat 0 as
  // well.
  s_.bar = Show::Floor(s_.beat / 4);
  s_.phrase = FloorDiv(s_.bar, 8);
  if (clock_.back()) ++s_.loops;
  Seed();
  if (s_.bar != s_.decided || s_.jumped) DecideBar();

  const long long s = Show::Floor(4 * s_.beat);
  // On a first frame, a step back or a gap of more than 8, only the current sixteenth plays: from
  // 40 to 49 just 49 sounds, while from 40 to 43 plays 41, 42 and 43.
  if (!s_.last || s < *s_.last || s - *s_.last > kMostSixteenths) s_.last = s - 1;
  s_.kicked = 0;
  Music* music = cx_.music;
  // Set before the loop, because PlaySixteenth dereferences it.
  s_.hearing = following_ && !cue_ && music && music->hearing();
  for (long long i = *s_.last + 1; i <= s; ++i) PlaySixteenth(i);
  s_.last = s;
  if (*s_.hearing) {
    const double heard = music->heard_kick();
    if (heard > 0) LandKick(heard);
  }

  const double dt = s_.dt;
  // Exponential fades don't depend on the frame rate; a kick halves in about 0.1 seconds.
  s_.kick *= std::exp(-7 * dt);
  s_.snare *= std::exp(-10 * dt);
  s_.hat *= std::exp(-16 * dt);
  for (double& d : s_.dir) d *= std::exp(-5 * dt);
  // Runs after the fades, so a bass lamp that stays lit can hold the kick at 0.85, and the cabinet
  // is filled from the finished state.
  PlayLamps();
  return s_;
}

}  // namespace qlv::Stage
