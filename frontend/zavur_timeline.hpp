#pragma once
// The easter-egg style's clock: 179 beats a minute from the music's start, whatever music
// plays. Its timeline is a fixed list of entries (a beat, an action) run in list order as the
// beat passes each one; its pulses come once for every whole beat passed, with splashes from
// the bottom of the screen every eight beats of its last part. Nothing here keeps state but
// the pulse counter; the layer (zavur_overlay.hpp) does what the entries say.

#include <cmath>
#include <vector>

namespace qlv::Zavur {

inline constexpr double kBpm = 179;
inline constexpr double kBeatSeconds = 60.0 / kBpm;

// What a timeline entry does.
enum class Do {
  PulseStrength,  // the opacity a flash starts at: `value`
  Bounce,         // the bounce on (`value` 1) or off (0)
  Sway,           // the sway on or off
  HideZavur,      // broadcasts "HideZavur" while the beat is below `value`
  GiantZavur,     // broadcasts "GiantZavur" while the beat is below `value`
  Randomize,      // every element jumps to a random place and angle; `value` is the power
  ShuffleLR,      // the elements slide side to side, alternately
  ShuffleUD,      // the elements slide up and down, alternately
};

struct Entry {
  double beat = 0;
  Do what = Do::PulseStrength;
  double value = 0;
  bool skew = false;  // a randomize that also leans everything over
};

// The whole timeline: its fixed opening, then the phrases of its last part, then the flash
// strength back to 0. Built once.
const std::vector<Entry>& Timeline();
// How many of the timeline's entries come first, before the generated phrases.
inline constexpr std::size_t kFixedEntries = 23;
inline constexpr std::size_t kGeneratedEntries = 280;

// +1 for odd k, -1 for even k.
constexpr double Alternate(int k) {
  return k % 2 != 0 ? 1.0 : -1.0;
}

// The bounce: full strength exactly on each whole beat, easing in over the 0.2 beat before it
// and back over the 0.55 beat after it, resting for the last quarter; the negative way on even
// beats.
inline double BeatBounce(double beat, double strength) {
  const double f = beat + 0.2;
  const double whole = std::floor(f);
  const double p = f - whole;
  double amount = 0;
  if (p < 0.2) {
    amount = (p / 0.2) * (p / 0.2);
  } else if (p < 0.75) {
    const double a = 1 - (p - 0.2) / 0.55;
    amount = 1 - (1 - a) * (1 - a);
  }
  if (std::fmod(whole, 2.0) == 0) amount = -amount;
  return amount * strength;
}

// The splash pictures that come with the pulse of counter value c: 5, 10 or 15 on every eighth
// beat of the last part, else none.
constexpr int SplashCount(int c) {
  if (c % 8 != 0) return 0;
  if (c >= 136 && c < 168) return 5;
  if (c >= 168 && c < 200) return 10;
  if (c >= 200 && c <= 228) return 15;
  return 0;
}

// Counts the whole beats passed. Every beat passed sends one pulse, except beats 132 to 135,
// which the giant image has to itself; every beat due runs at once (a slow frame, a screen
// opening with the music under way).
struct PulseCounter {
  int count = 0;

  template <class Splash, class Pulse>
  void advance(double beat, Splash&& splash, Pulse&& pulse) {
    while (beat > count) {
      if (const int n = SplashCount(count)) splash(n);
      ++count;
      if (count == 132) count = 136;
      pulse();
    }
  }
};

}  // namespace qlv::Zavur
