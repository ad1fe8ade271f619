/*
 * Checks how patterns are picked for each phrase of eight bars and how they become aims for heads,
 * lasers, uplights and sweepers. `Moment` gives the patterns in force for a show state, and the
 * calls for each kind of light take the same state. `LightPatterns` remembers what came before, so
 * the order in which states are fed to it matters. Several tests rest on what seed 0 draws for its
 * first groove phrase.
 */
#include "stage/light_patterns.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace qlv::Stage {
namespace {

// A show state at a beat of the given bar and kind of part, a frame after the last.
struct Moments {
  Show::State s;
  double now = 0;
  // Time always moves on by one frame, however far the beat leaps. The reference returned is to
  // the one shared state, so the next call overwrites what an earlier one gave.
  const Show::State& At(double beat, int mode, bool jumped = false) {
    now += 1.0 / 60;
    s.now = now;
    s.beat = beat;
    s.light = beat;
    s.bar = static_cast<long long>(std::floor(beat / 4));
    s.mode = mode;
    s.jumped = jumped;
    return s;
  }
};

TEST(LightPatterns, SwingReachesEachEndOnABeat) {
  struct Case {
    double x, beats, phase, value;
  };
  for (const Case& c : {Case{0, 2, 0, 1}, Case{2, 2, 0, -1}, Case{4, 2, 0, 1}, Case{1, 2, 0, 0},
                        Case{0, 4, 0.5, 0}, Case{3, 1, 0, -1}})
    EXPECT_NEAR(Swing(c.x, c.beats, c.phase), c.value, 1e-12) << c.x << " " << c.beats;
}

// Pins the draws themselves. A change to their number or order shows here first, and would also
// upset the uplight and sweeper tests, which need "alternate" and "together".
TEST(LightPatterns, TheFirstGroovePhraseOfSeedZero) {
  LightPatterns p;
  Moments m;
  const PatternMoment& mo = p.Moment(m.At(0, 1));
  EXPECT_EQ(mo.head, HeadPattern::fan);
  EXPECT_EQ(mo.laser, LaserLook::wave);
  EXPECT_EQ(mo.sweep, SweepMove::together);
  EXPECT_EQ(mo.par, ParChase::alternate);
  EXPECT_EQ(mo.colours, ColourScheme::halves);
  EXPECT_EQ(mo.turn, -1);
  EXPECT_EQ(mo.cab, 3);
  EXPECT_EQ(mo.period, 2);
  EXPECT_EQ(mo.speed, 10);
}

TEST(LightPatterns, APhraseNeverRepeatsThePatternBeforeIt) {
  LightPatterns p;
  Moments m;
  for (int mode = 0; mode < 3; ++mode) {
    // Emptied for each mode, so the first phrase of a mode isn't compared with the last of the
    // mode before.
    std::optional<HeadPattern> head;
    std::optional<LaserLook> laser;
    for (int phrase = 0; phrase < 40; ++phrase) {
      const PatternMoment& mo = p.Moment(m.At(32.0 * phrase, mode));
      EXPECT_NE(mo.head, head) << mode << " " << phrase;
      EXPECT_NE(mo.laser, laser) << mode << " " << phrase;
      head = mo.head;
      laser = mo.laser;
    }
  }
}

TEST(LightPatterns, ALoudPartLandsOnTheMiddleUnlessReachedByAJump) {
  struct Case {
    bool jumped;
    bool centre;
  };
  for (const Case& c : {Case{false, true}, Case{true, false}}) {
    LightPatterns p;
    Moments m;
    // The groove has to be seen first, as the landing depends on coming from another kind of part.
    p.Moment(m.At(60, 1));  // bar 15, a groove
    HeadAim aim;
    p.Head(m.At(64, 2, c.jumped), 0.5, 2, 3, -0.2, aim);  // bar 16, loud
    EXPECT_EQ(p.Moment(m.s).heads_now == HeadPattern::centre, c.centre) << c.jumped;
    if (!c.centre) continue;
    EXPECT_DOUBLE_EQ(aim.pan, -0.2);
    EXPECT_DOUBLE_EQ(aim.tilt, 0.12);
    EXPECT_DOUBLE_EQ(aim.speed, 30);
    // The flash fades over the beat: a quarter of the way in, 1 - 0.25 is left. By beat 65 the
    // heads have gone on to another pattern.
    EXPECT_NEAR(p.Head(m.At(64.25, 2), 0.5, 2, 3, -0.2, aim).flash, 0.75, 1e-12);
    EXPECT_NE(p.Moment(m.At(65, 2)).heads_now, HeadPattern::centre);
  }
}

TEST(LightPatterns, HalfAPhraseTurnsAndItsLastBarIsAFill) {
  struct Case {
    int mode;
    long long bar;
    bool reversed, fill;
    HeadPattern heads;
    bool strobe;
  };
  LightPatterns p;
  Moments m;
  // Copied out now, because the direction in later bars is checked against this phrase's turn: it
  // holds for bars 0 to 3 and is negated from bar 4.
  const int turn = p.Moment(m.At(0, 1)).turn;
  const HeadPattern groove_head = *p.Moment(m.s).head;
  for (const Case& c :
       {Case{1, 0, false, false, groove_head, false}, Case{1, 3, false, false, groove_head, false},
        Case{1, 4, true, false, groove_head, false},
        Case{1, 7, true, true, HeadPattern::snap, false}}) {
    const PatternMoment& mo = p.Moment(m.At(4.0 * c.bar + 0.5, c.mode));
    EXPECT_EQ(mo.dir, c.reversed ? -turn : turn) << c.bar;
    EXPECT_EQ(mo.fill, c.fill) << c.bar;
    EXPECT_EQ(mo.heads_now, c.heads) << c.bar;
    EXPECT_EQ(mo.lasers_now == LaserLook::strobe, c.strobe) << c.bar;
  }
  // A loud phrase's fill strobes the lasers; a calm phrase has none.
  EXPECT_EQ(p.Moment(m.At(4.0 * 15 + 0.5, 2)).lasers_now, LaserLook::strobe);
  // Bars 15 and 23 are the last of the second and third phrases (8 + 7 and 16 + 7), where a fill
  // would fall.
  EXPECT_FALSE(p.Moment(m.At(4.0 * 23 + 0.5, 0)).fill);
}

TEST(LightPatterns, ACalmPartDimsTheOuterBeams) {
  LightPatterns p;
  Moments m;
  const Show::State& s = m.At(1, 0);
  LaserAim inner, outer;
  p.Laser(s, 0.2, 3, 5, inner);
  p.Laser(s, 0.8, 5, 5, outer);
  const LaserLook look = p.Moment(s).lasers_now;
  // The fan's and the wave's level is the mood's 0.35 alone; the tunnel's varies by beam.
  if (look != LaserLook::tunnel) {
    // The beam at 0.2 keeps the full level and the one at 0.8 gets half: 0.5 * 0.35 = 0.175.
    EXPECT_NEAR(inner.level, 0.35, 1e-12);
    EXPECT_NEAR(outer.level, 0.175, 1e-12);
  } else {
    EXPECT_LT(outer.level, 0.5 * 0.35 + 1e-12);
  }
}

TEST(LightPatterns, TheSecondRowMovesTheOtherWay) {
  LightPatterns p;
  Moments m;
  // Find a phrase that waves, circles or chases, and compare the two rows against the formula.
  for (int phrase = 0; phrase < 64; ++phrase) {
    // Tries one moment in each phrase until the heads wave, and checks that one only. If 64
    // phrases bring no wave the test fails, so it can't pass without comparing anything.
    const Show::State& s = m.At(32.0 * phrase + 1.3, 1);
    const PatternMoment& mo = p.Moment(s);
    if (mo.heads_now != HeadPattern::wave) continue;
    HeadAim first, second;
    p.Head(s, 0.5, 3, 4, 0, first);
    p.Head(s, 0.5, 3, 4, 0, second, true);
    const double P = mo.period, b = mo.b;
    // The rows differ only in the sign of the phase, 0.225 either way.
    EXPECT_NEAR(first.pan, 0.05 + 0.6 * Swing(b, P, 0.45 * mo.dir * 0.5), 1e-12);
    EXPECT_NEAR(second.pan, 0.05 + 0.6 * Swing(b, P, -0.45 * mo.dir * 0.5), 1e-12);
    EXPECT_NE(first.pan, second.pan);
    return;
  }
  FAIL() << "no waving phrase";
}

TEST(LightPatterns, UplightsByChase) {
  // The first groove phrase of seed 0 plays "alternate": every other light by the beat.
  LightPatterns p;
  Moments m;
  const Show::State& s = m.At(2.2, 1);
  ASSERT_EQ(p.Moment(s).par, ParChase::alternate);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(p.Par(s, k, 6), k % 2 == 0) << k;
  // `s` and `t` are the same object, so the lights for beat 2 have to be checked before this call
  // moves it to beat 3.
  const Show::State& t = m.At(3.2, 1);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(p.Par(t, k, 6), k % 2 == 1) << k;
}

TEST(LightPatterns, SweepersTogetherSwingTheSameWay) {
  LightPatterns p;
  Moments m;
  const Show::State& s = m.At(1, 1);  // "together" for seed 0's first groove phrase
  HeadAim left, right;
  p.Sweep(s, -1, left);
  p.Sweep(s, 1, right);
  // Both sides add the same swing to opposite resting places. Swing(1, 4, 0) is about 0.707, which
  // puts the left at 0.918 and the right at -0.282.
  EXPECT_NEAR(left.pan, 0.6 + 0.45 * Swing(1, 4, 0), 1e-12);
  EXPECT_NEAR(right.pan, -0.6 + 0.45 * Swing(1, 4, 0), 1e-12);
  EXPECT_EQ(left.tilt, 0);
  EXPECT_EQ(left.level, 1);
}

}  // namespace
}  // namespace qlv::Stage
