#pragma once
// The intro's clock: the song's named beats, the lists every element follows, the curves they
// all use and the pieces of the timeline that are pure functions of the beat. Nothing here
// keeps state; every element is placed from the beat (and the show's state) alone.

#include <array>
#include <cmath>

namespace qlv::Intro {

// The song: 121.08 beats a minute, beat 0 on the first downbeat.
inline constexpr double kBpm = 121.08;

// The first beat of bar n.
constexpr double Bar(int n) {
  return 4.0 * (n - 1);
}

// The named beats.
inline constexpr double WELCOME = 1;
inline constexpr double KICK = 12;
inline constexpr double ARROWS = 16;
inline constexpr double GROOVE = 24;
inline constexpr double BUILD = 40;
inline constexpr double DROP = 48;
inline constexpr double CALLOUTS = 56;
inline constexpr double BREAK = 80;
inline constexpr double BUILD2 = 104;
inline constexpr double DROP2 = 112;
inline constexpr double INPUTS = 120;
inline constexpr double HOME = 128;
inline constexpr double RUN = 132;
inline constexpr double LAST = 136;
inline constexpr double FADE_FROM = LAST + 2;
inline constexpr double DONE = 144;

// The last quarter beat before each drop, when the stage goes black.
inline constexpr double GAP = 0.25;
inline constexpr double SPLIT = 92;
// Seconds the engine's dimming takes the music from full to silent.
inline constexpr double DIM = 0.3;

// Each build's snare roll, in beats from the build's start.
inline constexpr std::array<double, 17> ROLL{0, 1,    2,   3,    3.5, 4,     4.5,  5,    5.5,
                                             6, 6.25, 6.5, 6.75, 7,   7.125, 7.25, 7.375};
// The sparkles of the opening synth.
inline constexpr std::array<double, 13> BELLS{1.75, 2.25, 3,    3.5, 4,    4.75, 5.25,
                                              5.5,  6,    6.25, 7,   10.5, 15.25};
// The drop's hits within a bar, two bars taking turns.
inline constexpr std::array<double, 4> HITS_A{0, 2, 2.5, 3.5};
inline constexpr std::array<double, 4> HITS_B{0, 0.75, 2, 2.5};

// The four lanes, left to right: the arrow's turn (degrees), and the way it flies (screen y
// grows downward; the art points up unturned). The colours are the look's Cyan, Blue, Violet
// and Magenta in this order.
struct Lane {
  double turn;
  double dx, dy;
};
inline constexpr std::array<Lane, 4> LANES{{{-90, -1, 0}, {180, 0, 1}, {0, 0, -1}, {90, 1, 0}}};

// ---- Curves

constexpr double Clamp(double v) {
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}
constexpr double Lerp(double a, double b, double t) {
  return a + (b - a) * t;
}
// Ease-out.
constexpr double Out(double t) {
  const double u = 1 - Clamp(t);
  return 1 - u * u * u;
}
// Ease-in.
constexpr double In(double t) {
  const double u = Clamp(t);
  return u * u * u;
}
// An ease-out that overshoots to about 1.1 a little past the middle.
constexpr double Pop(double t) {
  const double u = Clamp(t) - 1;
  return 1 + u * u * (2.7 * u + 1.7);
}
// A hit on a beat, dying away linearly over `length` beats; nothing before it.
constexpr double Hit(double beat, double at, double length) {
  const double d = beat - at;
  return d >= 0 && d < length ? 1 - d / length : 0;
}

// Whether the beat lies in the last quarter beat before either drop.
constexpr bool InGap(double beat) {
  return (beat >= DROP - GAP && beat < DROP) || (beat >= DROP2 - GAP && beat < DROP2);
}

// ---- The timeline's pure pieces

// The opacity of the Night cover held over the stage.
double Darkness(double beat);

// The white flash over everything: the strongest of the drops' and accents' flashes.
double Flash(double beat);

// The pad arrows' common opacity (before each arrow's own first step is applied).
double PadShown(double beat);
// How lit the lane's pad arrow is (1 on one of its steps, dying over 0.9 beat). Lanes 1 to 4.
double PadLit(int lane, double beat);

// Where the logo stands: centre, width, scale and opacity; `shown` false when hidden.
struct LogoSpot {
  bool shown = false;
  double x = 0, y = 0, width = 0, scale = 1, opacity = 0;
};
struct LogoMeasures {
  double cx = 0, cy = 0, H = 0;
  double big_w = 0, small_w = 0, small_y = 0;
  double home_x = 0, home_y = 0, home_w = 0;
};
LogoSpot LogoPlace(const LogoMeasures& m, double beat);

// The break's common opacity.
double BreakShown(double beat);

// The second drop's notes, and how many have landed by the beat (0 before the first).
inline constexpr std::array<double, 8> DROP_NOTES{112, 114, 114.5, 115.5, 116, 116.75, 118, 118.5};
int Landed(double beat);

// The intro's song's volume by the beat: full until FADE_FROM, silent at DONE.
double SongVolume(double beat);

}  // namespace qlv::Intro
