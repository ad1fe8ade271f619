#include "frontend/intro/timeline.hpp"

#include <algorithm>

namespace qlv::Intro {
namespace {

struct FlashCue {
  double beat, strength, length;
};
constexpr std::array<FlashCue, 8> kFlashes{{{DROP, 1, 1.5},
                                            {Bar(17), 0.35, 1},
                                            {BREAK, 0.25, 1.5},
                                            {DROP2, 1, 1.5},
                                            {HOME, 0.45, 1},
                                            {LAST, 1, 2},
                                            {ARROWS, 0.5, 1},
                                            {Bar(9), 0.3, 1}}};

// The lane order of the verse's steps, from lane 1 at beat 20.
constexpr std::array<int, 4> kVerseLanes{1, 4, 2, 3};

}  // namespace

double Darkness(double beat) {
  if (beat < KICK) return 1;
  if (beat < GROOVE) return Lerp(1, 0.55, Out((beat - KICK) / 8));
  if (beat < BUILD) return Lerp(0.55, 0.4, Out((beat - GROOVE) / 2));
  if (beat < DROP - GAP) return Lerp(0.4, 0.2, (beat - BUILD) / 7.75);
  if (beat < DROP) return 1;
  if (beat < BREAK) return 0;
  if (beat < BUILD2) return Lerp(0, 0.5, Out((beat - BREAK) / 2));
  if (beat < DROP2 - GAP) return Lerp(0.5, 0.2, (beat - BUILD2) / 7.75);
  if (beat < DROP2) return 1;
  return 0;
}

double Flash(double beat) {
  double most = 0;
  for (const FlashCue& f : kFlashes)
    most = std::max(most, f.strength * std::pow(Hit(beat, f.beat, f.length), 1.6));
  return most;
}

double PadShown(double beat) {
  if (beat >= ARROWS && beat < BUILD) return Clamp(4 * (beat - ARROWS));
  if (beat >= HOME && beat < 137.5) return Clamp(2 * (beat - HOME)) * (1 - Clamp(beat - 136.5));
  return 0;
}

double PadLit(int lane, double beat) {
  double lit = 0;
  const auto step = [&](double at) { lit = std::max(lit, Hit(beat, at, 0.9)); };
  // Each arrow's first step, one a beat from 16.
  step(ARROWS + (lane - 1));
  // The verse: a step a beat, the lanes going 1, 4, 2, 3 from beat 20; only the steps of this
  // lane near the beat can be lit.
  for (int b = 20; b <= 39; ++b)
    if (kVerseLanes[static_cast<std::size_t>((b - 16) % 4)] == lane) step(b);
  // Coming home on bar A of the hits: 128 lane 4, 130 lane 3, 130.5 lane 2, 131.5 lane 1.
  step(HOME + HITS_A[static_cast<std::size_t>(4 - lane)]);
  // The run of eighths, lanes 1 to 4 over and over.
  for (int i = 0; i < 8; ++i)
    if (i % 4 + 1 == lane) step(RUN + 0.5 * i);
  step(LAST);
  return lit;
}

LogoSpot LogoPlace(const LogoMeasures& m, double beat) {
  const double big_y = m.cy - 0.04 * m.H;
  if (beat < DROP) return {};
  if (beat < 55)
    return {true,
            m.cx,
            big_y,
            m.big_w,
            Lerp(2.4, 1, Out((beat - DROP) / 0.6)),
            Clamp(10 * (beat - DROP))};
  if (beat < BREAK) {
    const double p = Out(beat - 55);
    return {true, m.cx, Lerp(big_y, m.small_y, p), Lerp(m.big_w, m.small_w, p), 1, 1};
  }
  if (beat < BREAK + 1) return {true, m.cx, m.small_y, m.small_w, 1, 1 - Out(beat - BREAK)};
  if (beat < HOME) return {};
  return {true,
          m.home_x,
          m.home_y,
          m.home_w,
          Lerp(1.5, 1, Out((beat - HOME) / 0.75)) * (1 + 0.08 * Hit(beat, LAST, 1)),
          Clamp(8 * (beat - HOME))};
}

double BreakShown(double beat) {
  if (beat < BREAK || beat >= BUILD2) return 0;
  return Out((beat - BREAK) / 1.5) * (1 - Clamp((beat - 103.5) / 0.5));
}

int Landed(double beat) {
  int n = 0;
  for (double at : DROP_NOTES)
    if (at <= beat) ++n;
  return n;
}

double SongVolume(double beat) {
  const double v = 1 - Clamp((beat - FADE_FROM) / (DONE - FADE_FROM));
  return v * v;
}

}  // namespace qlv::Intro
