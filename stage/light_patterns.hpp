#pragma once
// The stage's lighting designer: it aims every moving light from the light show's state. Each
// eight-bar phrase plays a head pattern, a laser look, a tower move, an uplight chase and a
// colour scheme picked for the kind of part; they change only on a bar line (a new phrase, a
// new kind of part, a new pass through the music). Halfway through a phrase the moves turn the
// other way, the last bar of a groove or loud phrase is a fill, and a loud part lands with
// every head on the middle. Swings move on the light beat, hits land on the music's beat.
//
// The phrase's choices are made once a frame, by whichever light asks first; aims are written
// into records the callers own and reuse, so aiming allocates nothing.

#include <optional>

#include "look/show/show.hpp"

namespace qlv::Stage {

// A moving head's aim (a tower sweeper's has the same form).
struct HeadAim {
  double pan = 0;    // -1..1: how far the beam's far end swings toward the audience's right
  double tilt = 0;   // 0 straight down .. 1 out over the audience
  double level = 0;  // the dimmer, 0..1
  double flash = 0;  // above 0.5 the light shows white instead of its tint
  double speed = 0;  // per second: a stage moves a light min(1, dt * speed) of the way a frame
  int tint = 1;      // 1 the show's primary colour, 2 its secondary
};

// A laser beam's aim.
struct LaserAim {
  double angle = 0;  // -1..1 across the fan's reach, positive toward the audience's right
  double lift = 0;   // -1..1, tipped up or down
  double level = 0;  // 0..1
};

enum class HeadPattern {
  sweep,
  wave,
  fan,
  breathe,
  tiltwave,
  circle,
  eight,
  ballyhoo,
  cross,
  mirror,
  alternate,
  snap,
  chase,
  centre
};
enum class LaserLook { scan, fan, cross, tunnel, wave, chase, strobe };
enum class SweepMove { cross, together, circle, snap };
enum class ParChase { chase, bounce, inout, alternate };
enum class ColourScheme { unison, halves, alternate, outside };

// The moment the lights are aimed at: the beats, the phrase's choices and the mood.
struct PatternMoment {
  double b = 0;        // the light beat
  double B = 0;        // the music's beat
  long long seed = 0;  // the show's seed mod 1000
  std::optional<long long> bar, phrase;
  std::optional<int> mode;
  std::optional<double> pass;  // the seed, plus 7.3 for each pass through the music
  std::optional<HeadPattern> head;
  std::optional<LaserLook> laser;
  std::optional<SweepMove> sweep;
  std::optional<ParChase> par;
  std::optional<ColourScheme> colours;
  int turn = 1;
  int cab = 1;  // the marquee scheme, 1..3
  double period = 2, speed = 10, level = 0.8;
  int dir = 1;                 // the way the moves go in this half-phrase
  bool fill = false;           // this bar is a fill
  std::optional<double> land;  // the music beat until which the heads hold the middle
  HeadPattern heads_now = HeadPattern::fan;
  LaserLook lasers_now = LaserLook::fan;
  std::optional<double> now;  // the show's `now` the moment was worked out for
};

// Building blocks, public for the stages' own pieces.
// A swing from one end (1) to the other (-1) and back, reaching each end on a beat.
double Swing(double x, double beats, double phase);
// A number in 0..1, always the same for the same x.
double Rand(double x);

class LightPatterns {
 public:
  // Works out the moment when the show's `now` is new.
  const PatternMoment& Moment(const Show::State& show);

  // Moving head k of n (k from 1) at place u along its row (-1 left end .. 1 right end);
  // `centre` is the pan that points it at the middle of the floor; `alt` for a second row,
  // which moves the other way.
  HeadAim& Head(const Show::State& show, double u, int k, int n, double centre, HeadAim& out,
                bool alt = false);
  // Beam j of m at place o across its fan (-1 one edge .. 1 the other).
  LaserAim& Laser(const Show::State& show, double o, int j, int m, LaserAim& out);
  // The big light on top of a tower, side -1 left or 1 right.
  HeadAim& Sweep(const Show::State& show, int side, HeadAim& out);
  // Whether uplight k of n along the riser is lit now.
  bool Par(const Show::State& show, int k, int n);

 private:
  void Pick(const Show::State& show);
  PatternMoment m_;
};

}  // namespace qlv::Stage
