/*
 * Works out where each light points, and how brightly, as a function of the beat and the light's
 * place in its row. Head, Laser, Sweep and Par all begin with Moment, which refreshes the shared
 * record m_ once for each new show time. On a new bar Moment checks whether the phrase, the mode
 * or the pass changed, and only then has Pick draw new patterns from the mood's lists. The draws
 * are hashed from the seed, loop count and phrase number, not from a random generator.
 */
#include "stage/light_patterns.hpp"

#include <array>
#include <cmath>
#include <numbers>
#include <span>

#include "look/show/show_rules.hpp"

namespace qlv::Stage {
namespace {

using Show::FloorMod;
constexpr double kPi = std::numbers::pi;

using H = HeadPattern;
using L = LaserLook;
using S = SweepMove;
using P = ParChase;
using C = ColourScheme;

// What each kind of part plays; the lists' order matters to the pick.
struct Mood {
  // The spans view the constant arrays below. Each list needs at least one entry, because PickFrom
  // clamps its index to size() - 1.
  std::span<const H> heads;
  std::span<const L> lasers;
  std::span<const S> sweeps;
  std::span<const P> pars;
  std::span<const C> colours;
  // `period` is the beats a swing takes from one end to the other, `speed` how quickly heads
  // follow their aim, and `level` a factor Laser applies to its beams.
  double period, speed, level;
};

constexpr std::array kCalmHeads{H::breathe, H::wave, H::tiltwave, H::circle, H::eight, H::sweep};
constexpr std::array kCalmLasers{L::fan, L::wave, L::tunnel};
constexpr std::array kCalmSweeps{S::cross, S::together, S::circle};
constexpr std::array kCalmPars{P::chase, P::inout};
constexpr std::array kCalmColours{C::unison, C::halves};
constexpr std::array kGrooveHeads{H::wave,   H::fan,   H::cross,    H::mirror, H::alternate,
                                  H::circle, H::eight, H::tiltwave, H::chase,  H::sweep};
constexpr std::array kGrooveLasers{L::scan, L::fan, L::cross, L::wave, L::chase, L::tunnel};
constexpr std::array kGrooveSweeps{S::cross, S::together, S::circle};
constexpr std::array kGroovePars{P::chase, P::bounce, P::inout, P::alternate};
constexpr std::array kGrooveColours{C::alternate, C::halves, C::outside, C::unison};
constexpr std::array kLoudHeads{H::ballyhoo, H::snap, H::cross,  H::fan,  H::alternate,
                                H::chase,    H::wave, H::circle, H::eight};
constexpr std::array kLoudLasers{L::scan, L::cross, L::tunnel, L::chase, L::strobe, L::fan};
constexpr std::array kLoudSweeps{S::cross, S::snap, S::together};
constexpr std::array kLoudPars{P::chase, P::bounce, P::alternate, P::inout};
constexpr std::array kLoudColours{C::alternate, C::halves, C::outside};

// The row number is the show's mode. Periods of 4, 2 and 1 beats make the last row's swings four
// times as quick as the first's.
constexpr std::array<Mood, 3> kMoods{{
    {kCalmHeads, kCalmLasers, kCalmSweeps, kCalmPars, kCalmColours, 4, 5, 0.35},
    {kGrooveHeads, kGrooveLasers, kGrooveSweeps, kGroovePars, kGrooveColours, 2, 10, 0.8},
    {kLoudHeads, kLoudLasers, kLoudSweeps, kLoudPars, kLoudColours, 1, 16, 1},
}};

// A kind without a row plays the groove's.
const Mood& MoodOf(int kind) {
  return kMoods[kind >= 0 && kind < 3 ? static_cast<std::size_t>(kind) : 1];
}

// The entry r picks from a list; never the one playing now when there is another.
template <typename T>
T PickFrom(std::span<const T> list, double r, const std::optional<T>& playing) {
  // With six entries and r = 0.55 the index is floor(3.3) = 3. If entry 3 is playing, entry 4 is
  // taken instead, and after the last entry comes the first.
  auto i = static_cast<std::size_t>(std::floor(r * static_cast<double>(list.size())));
  // Frac can round up to exactly 1 for a tiny negative input, which would index one past the end.
  if (i >= list.size()) i = list.size() - 1;
  if (playing && list[i] == *playing && list.size() > 1) i = (i + 1) % list.size();
  return list[i];
}

double Side(double u) {
  // The dead zone lets a light in the middle of its row count as neither side, even when its place
  // is not exactly 0.
  return u < -0.01 ? -1 : u > 0.01 ? 1 : 0;
}

double Frac(double x) {
  // Floor rather than truncation keeps negative input in range: -0.25 gives 0.75.
  return x - std::floor(x);
}

}  // namespace

double Swing(double x, double beats, double phase) {
  // With beats = 2 and phase 0, x = 0, 2, 4 give 1, -1, 1. The phase counts in swings, so 0.5
  // delays the motion by one beat here.
  return std::cos(kPi * (x / beats - phase));
}

double Rand(double x) {
  return Frac(std::sin(12.9898 * x + 78.233) * 43758.5453);
}

void LightPatterns::Pick(const Show::State& show) {
  const Mood& mood = MoodOf(show.mode);
  // Reads pass and phrase, so Moment must store both before calling. The offsets 11, 23, 37 and so
  // on give each kind of light its own draw from the same r.
  const double r = 0.61 * *m_.pass + 1.37 * static_cast<double>(*m_.phrase);
  m_.head = PickFrom(mood.heads, Rand(r), m_.head);
  m_.laser = PickFrom(mood.lasers, Rand(r + 11), m_.laser);
  m_.sweep = PickFrom(mood.sweeps, Rand(r + 23), m_.sweep);
  m_.par = PickFrom(mood.pars, Rand(r + 37), m_.par);
  m_.colours = PickFrom(mood.colours, Rand(r + 51), m_.colours);
  m_.turn = Rand(r + 67) < 0.5 ? 1 : -1;
  m_.cab = static_cast<int>(std::floor(Rand(r + 83) * 3)) + 1;
  m_.period = mood.period;
  m_.speed = mood.speed;
  m_.level = mood.level;
}

const PatternMoment& LightPatterns::Moment(const Show::State& show) {
  // While the show has no time yet, m_.now stays empty and every call works the moment out again.
  if (m_.now && m_.now == show.now) return m_;
  m_.now = show.now;
  m_.b = show.light;
  m_.B = show.beat;
  m_.seed = FloorMod(show.seed, 1000);
  if (show.bar != m_.bar) {
    m_.bar = show.bar;
    // A landing belongs to its own bar, so any new bar clears it before the test below may set
    // another.
    m_.land.reset();
    const long long phrase = Show::FloorDiv(show.bar, 8);
    const double pass = static_cast<double>(m_.seed) + 7.3 * show.loops;
    if (phrase != m_.phrase || show.mode != m_.mode || pass != m_.pass) {
      // A loud part lands on the middle as it starts, and again at each of its phrases; a
      // jump never makes a landing.
      if (show.mode == Show::kLoud && m_.phrase && !show.jumped)
        m_.land = 4.0 * static_cast<double>(show.bar) + 1;
      // Stored only after the landing test, which needs the old phrase: it is empty the first time
      // through, so the opening phrase never lands.
      m_.phrase = phrase;
      m_.mode = show.mode;
      m_.pass = pass;
      Pick(show);
    }
    // FloorMod keeps this in 0..7 for bars before zero too. Bar 13 gives 5, in the second half, so
    // the direction is reversed.
    const long long in_phrase = FloorMod(show.bar, 8);
    m_.dir = in_phrase < 4 ? m_.turn : -m_.turn;
    m_.fill = in_phrase == 7 && (show.mode == Show::kGroove || show.mode == Show::kLoud);
  }
  const H head = m_.head.value_or(H::fan);
  // A landing outranks a fill, and a fill outranks the picked pattern. For a landing in bar 16,
  // `land` is 65, so the heads hold the middle from beat 64 to 65.
  m_.heads_now = m_.land && m_.B < *m_.land ? H::centre : m_.fill ? H::snap : head;
  m_.lasers_now =
      m_.fill && show.mode == Show::kLoud ? L::strobe : m_.laser.value_or(LaserLook::fan);
  return m_;
}

HeadAim& LightPatterns::Head(const Show::State& show, double u, int k, int n, double centre,
                             HeadAim& out, bool alt) {
  const PatternMoment& m = Moment(show);
  const double P = m.period, b = m.b, B = m.B;
  const double dir = alt ? -m.dir : m.dir;
  // The caller reuses `out`, so the fields that only some patterns change are reset first. Every
  // pattern sets pan and tilt itself.
  out.level = 1;
  out.flash = 0;
  out.speed = m.speed;
  const double kk = k;
  switch (m.heads_now) {
    case H::sweep:
      out.pan = 0.12 * u + 0.62 * Swing(b, P, 0);
      out.tilt = 0.35 + 0.15 * Swing(b, 2 * P, 0.25);
      break;
    case H::wave: {
      // The place shifts the phase: in the first row with dir 1 and a period of 2, the right end
      // trails the middle by 0.45 of a swing, or 0.9 beats. A dir of -1 runs the wave the other
      // way.
      const double phi = 0.45 * dir * u;
      out.pan = 0.1 * u + 0.6 * Swing(b, P, phi);
      out.tilt = 0.4 + 0.25 * Swing(b, P, phi + 0.5);
      break;
    }
    case H::fan: {
      // Opening and tilt trade off: at o = 1 the end heads pan to 0.95 with tilt 0.2, and at o = 0
      // they close to 0.1 with tilt 0.65.
      const double o = 0.5 + 0.5 * Swing(b, P, 0);
      out.pan = u * (0.1 + 0.85 * o);
      out.tilt = 0.2 + 0.45 * (1 - o);
      break;
    }
    case H::breathe: {
      // A full breath lasts four periods, which is 16 beats at the calm period of 4.
      const double a = kPi * b / (2 * P);
      out.pan = u * (0.48 + 0.14 * std::sin(a));
      out.tilt = 0.3 + 0.2 * std::sin(a + 1.2 * u);
      break;
    }
    case H::tiltwave:
      out.pan = 0.4 * u;
      out.tilt = 0.5 + 0.5 * Swing(b, P, 0.5 * dir * u);
      break;
    case H::circle: {
      const double a = kPi * b / P + 1.6 * dir * u;
      out.pan = 0.25 * u + 0.4 * std::sin(a);
      out.tilt = 0.5 + 0.4 * std::cos(a);
      break;
    }
    case H::eight: {
      // Tilt runs at twice the rate of pan, which draws the eight. The sign of u mirrors the two
      // halves of the row.
      const double a = kPi * b / P;
      out.pan = 0.2 * u + (u >= 0 ? 1 : -1) * 0.45 * dir * std::sin(a);
      out.tilt = 0.5 + 0.35 * std::sin(2 * a);
      break;
    }
    case H::ballyhoo: {
      // Each head's number gives its own phase, and the mixed rates keep neighbouring heads from
      // visibly moving together.
      const double a = kPi * b / P, r = 2.4 * kk;
      out.pan = 0.15 * u + 0.75 * std::sin(a + r) * std::cos(0.5 * a + 1.7 * r);
      out.tilt = 0.5 + 0.45 * std::sin(1.5 * a + 2.3 * r);
      break;
    }
    case H::cross:
      // A middle head has no side to cross to, so it only nods. The right end head moves between
      // pan -0.6 and 0.8.
      if (Side(u) == 0) {
        out.pan = 0;
        out.tilt = 0.45 + 0.4 * Swing(b, P, 0);
      } else {
        out.pan = 0.1 * u - 0.7 * Side(u) * Swing(b, P, 0);
        out.tilt = 0.35;
      }
      break;
    case H::mirror: {
      const double o = 0.5 + 0.5 * Swing(b, P, 0);
      out.pan = Side(u) * (0.15 + 0.6 * o);
      out.tilt = 0.25 + 0.4 * (1 - o);
      break;
    }
    case H::alternate: {
      const double s = k % 2 == 0 ? 1 : -1;
      out.pan = 0.1 * u + 0.6 * s * Swing(b, P, 0);
      out.tilt = 0.35 + 0.2 * Swing(b, 2 * P, 0.5 * static_cast<double>(FloorMod(k, 2)));
      break;
    }
    case H::snap: {
      // The random place is held for a whole light beat. In a fill j is 0, so all heads draw the
      // same numbers and jump together, apart from the small spread by u.
      const double i = std::floor(b) + static_cast<double>(m.seed);
      const double j = m.fill ? 0 : 3.1 * kk;
      out.pan = 0.15 * u + 0.7 * (2 * Rand(1.7 * i + j) - 1);
      out.tilt = 0.15 + 0.65 * Rand(2.3 * i + j + 5);
      out.speed = 28;
      break;
    }
    case H::chase: {
      // `a` is the head's position from 0 in the running direction. The FloorMod below counts half
      // beats since the chase passed it: 0 gives level 1, 1 gives 0.55, and from 2 on it rests at
      // 0.1.
      const long long a = dir > 0 ? k - 1 : n - k;
      out.pan = 0.55 * u;
      out.tilt = 0.3 + 0.1 * Swing(b, 2 * P, 0);
      out.level =
          std::max(0.1, 1 - 0.45 * static_cast<double>(FloorMod(Show::Floor(2 * b) - a, n)));
      break;
    }
    case H::centre:
      out.pan = centre;
      out.tilt = 0.12;
      out.speed = 30;
      // The flash passes 0.5 halfway through the beat, so the heads are white for half a beat and
      // then tinted.
      out.flash = 1 - (B - std::floor(B));  // white as each beat lands
      break;
  }
  switch (m.colours.value_or(C::unison)) {
    case C::alternate:
      out.tint = k % 2 == 0 ? 2 : 1;
      break;
    case C::halves:
      out.tint = u < 0 ? 1 : 2;
      break;
    case C::outside:
      out.tint = std::abs(u) > 0.5 ? 2 : 1;
      break;
    case C::unison:
      out.tint = 1;
      break;
  }
  return out;
}

LaserAim& LightPatterns::Laser(const Show::State& show, double o, int j, int m, LaserAim& out) {
  const PatternMoment& mo = Moment(show);
  const double P = mo.period, b = mo.b, B = mo.B, dir = mo.dir;
  // Only the tunnel and the wave set a lift, so it is cleared here for the other looks.
  out.lift = 0;
  out.level = 1;
  switch (mo.lasers_now) {
    case L::scan:
      out.angle = 0.5 * o + 0.45 * Swing(b, 2 * P, 0);
      break;
    case L::fan:
      out.angle = o * (0.12 + 0.88 * (0.5 + 0.5 * Swing(b, P, 0)));
      break;
    case L::cross:
      out.angle = 0.3 * o - 0.55 * Side(o) * Swing(b, P, 0);
      break;
    case L::tunnel: {
      // Spaces the m beams evenly round a circle that turns once in four periods, or 8 beats at a
      // period of 2. The cast keeps j / m from being an integer division.
      const double a = 2 * kPi * (static_cast<double>(j) / m + dir * b / (4 * P));
      out.angle = 0.6 * std::cos(a);
      out.lift = std::sin(a);
      out.level = 0.75 + 0.25 * out.lift;
      break;
    }
    case L::wave: {
      const double a = kPi * b / P + 4 * dir * o;
      out.angle = 0.75 * o + 0.18 * std::sin(a);
      out.lift = 0.5 * std::sin(a + 1.5);
      break;
    }
    case L::chase: {
      // Works like the heads' chase but in quarter beats: the level goes 1, 0.5, then 0.08.
      const long long a = dir > 0 ? j - 1 : m - j;
      out.angle = 0.85 * o;
      out.level =
          std::max(0.08, 1 - 0.5 * static_cast<double>(FloorMod(Show::Floor(4 * b) - a, m)));
      break;
    }
    case L::strobe:
      out.angle = 0.9 * o + 0.05 * Swing(b, 4 * P, 0);
      // A hit on each bar's downbeat, softer on its other beats.
      out.level =
          std::exp(-9 * (B - std::floor(B))) * (FloorMod(Show::Floor(B), 4) == 0 ? 1 : 0.35);
      break;
  }
  out.level *= mo.level;
  // When it is calm the middle beams are the brightest.
  if (std::abs(o) > 0.35 && show.mode == Show::kCalm) out.level *= 0.5;
  return out;
}

HeadAim& LightPatterns::Sweep(const Show::State& show, int side, HeadAim& out) {
  const PatternMoment& m = Moment(show);
  // The tower lights swing over twice the mood's period, half as fast as the heads.
  const double W = 2 * m.period, b = m.b, B = m.B;
  const double s = side;
  out.level = 1;
  out.flash = 0;
  out.speed = m.speed;
  out.tilt = 0;
  out.tint = 1;
  double inward = 0;
  switch (m.sweep.value_or(S::cross)) {
    case S::together:
      // Sets pan directly and returns, because the shared ending would mirror the move between the
      // two sides.
      out.pan = -0.6 * s + 0.45 * Swing(b, W, 0);  // both the same way
      return out;
    case S::circle: {
      // The right tower runs half a turn behind the left, so one reaches in while the other draws
      // back.
      const double a = kPi * b / W + (side > 0 ? kPi : 0);
      inward = 0.65 + 0.4 * std::sin(a);
      out.tilt = 0.5 + 0.4 * std::cos(a);
      break;
    }
    case S::snap:
      // Holds one random reach for each music beat; the 5 * s term gives the two sides different
      // numbers.
      inward = 0.3 + 0.8 * Rand(1.3 * std::floor(B) + 5 * s + static_cast<double>(m.seed));
      out.speed = 22;
      break;
    case S::cross:
      inward = 0.2 + 0.95 * (0.5 + 0.5 * Swing(b, W, side > 0 ? 0.5 : 0));
      break;
  }
  out.pan = -s * inward;  // inward points the light toward the middle
  return out;
}

bool LightPatterns::Par(const Show::State& show, int k, int n) {
  const PatternMoment& m = Moment(show);
  const long long eighth = Show::Floor(2 * m.B), beat = Show::Floor(m.B);
  switch (m.par.value_or(P::chase)) {
    case P::bounce:
      if (n > 1) {
        // Each end is lit once per round trip: with n = 5, s runs 0 to 7 and the lit places are 0
        // 1 2 3 4 3 2 1. A single light would make the modulus 0, so it takes the plain chase.
        const long long s = FloorMod(eighth, 2 * n - 2);
        return k - 1 == (s < n ? s : 2 * n - 2 - s);
      }
      break;
    case P::inout: {
      // Lights a pair closing in from both ends. With n = 5 that is 1 and 5, then 2 and 4, then 3
      // alone.
      const long long s = FloorMod(beat, (n + 1) / 2);
      return k - 1 == s || n - k == s;
    }
    case P::alternate:
      return FloorMod(beat + k, 2) == 0;
    case P::chase:
      break;
  }
  // Bounce with a single light lands here too. n must be above 0 for the modulus.
  return FloorMod(eighth, n) == (m.dir > 0 ? k - 1 : n - k);
}

}  // namespace qlv::Stage
