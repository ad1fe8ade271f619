#pragma once
// The light show's fixed rules that every show plays by: floored arithmetic (beats before the
// music's first beat still fall on the right sixteenth, bar and phrase), the kinds of part and
// how loudness chooses one, the plain beat, the phrase palettes, the fixed rise and fall of
// music about which nothing is known, and which theme sound a path names.

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "look/look.hpp"

namespace qlv::Show {

inline long long FloorDiv(long long x, long long n) {
  return x >= 0 ? x / n : -((-x + n - 1) / n);
}
// The floored remainder: never negative for a positive n.
inline long long FloorMod(long long x, long long n) {
  return x - n * FloorDiv(x, n);
}
inline long long Floor(double x) {
  return static_cast<long long>(std::floor(x));
}

// The kinds of part.
enum Kind { kCalm = 0, kGroove = 1, kLoud = 2 };

// The kind of part for a loudness, given the kind it was: a part hovering between two keeps
// its look.
inline int KindFor(double x, int was) {
  if (x > 0.62) return kLoud;
  if (x < 0.28) return kCalm;
  if (was == kLoud && x < 0.55) return kGroove;
  if (was == kCalm && x > 0.34) return kGroove;
  return was;
}

// The kind of a bar from the loudness of its four beats, given the half-phrase's kind: a loud
// bar turns the half-phrase loud from there (the music goes off), a quiet one is a breakdown of
// that bar alone.
inline int BarKind(double loud, int& part) {
  if (loud > 0.7) {
    part = kLoud;
    return kLoud;
  }
  if (loud < 0.25) return kCalm;
  return part;
}

// The plain beat on sixteenth i for a kind of part, as digits.
struct PlainHits {
  int kick = 0, snare = 0, hat = 0;
};
inline PlainHits PlainBeat(int kind, long long i) {
  const bool even = FloorMod(i, 2) == 0;
  switch (kind) {
    case kCalm:
      return {FloorMod(i, 8) == 0 ? 6 : 0, FloorMod(i, 16) == 12 ? 4 : 0,
              FloorMod(i, 4) == 2 ? 3 : 0};
    case kLoud:
      return {FloorMod(i, 4) == 0 ? 8 : 0, FloorMod(i, 8) == 4 ? 7 : 0, even ? 5 : 3};
    default:
      return {FloorMod(i, 4) == 0 ? 7 : 0, FloorMod(i, 8) == 4 ? 6 : 0, even ? 4 : 0};
  }
}

// The phrase's pair of colours, by phrase mod 8; the first is the primary colour.
inline constexpr std::array<std::pair<Color, Color>, 8> kPalettes{{
    {Look::Colors.Cyan, Look::Colors.Magenta},
    {Look::Colors.Violet, Look::Colors.Cyan},
    {Look::Colors.Magenta, Look::Colors.Blue},
    {Look::Colors.Blue, Look::Colors.Pink},
    {Look::Colors.Cyan, Look::Colors.Violet},
    {Look::Colors.Pink, Look::Colors.Gold},
    {Look::Colors.Green, Look::Colors.Cyan},
    {Look::Colors.Magenta, Look::Colors.Violet},
}};
inline std::size_t PaletteOf(long long phrase) {
  return static_cast<std::size_t>(FloorMod(phrase, 8));
}

// The loudness of music about which nothing is known, one value per 32 beats.
inline constexpr std::array<double, 8> kArc{0.5, 0.62, 0.74, 0.82, 0.5, 0.3, 0.18, 0.68};
inline double ArcLoudness(long long beat) {
  return kArc[static_cast<std::size_t>(FloorMod(FloorDiv(beat, 32), 8))];
}

// A theme sound's cue name: its file name without folder and extension; nothing for any other
// path, or a name without an extension.
std::optional<std::string> CueName(const std::optional<std::string>& path);

// Moves a colour's red, green and blue toward a target by `fade` of the way; alpha stays.
inline void Blend(Color& c, const Color& target, double fade) {
  c.r += (target.r - c.r) * fade;
  c.g += (target.g - c.g) * fade;
  c.b += (target.b - c.b) * fade;
}

}  // namespace qlv::Show
