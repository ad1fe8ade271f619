#include "stage/cabinet_show.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "stage/light_patterns.hpp"

namespace qlv::Stage {
namespace {

// Lamps along the marquee 1..4, bass lights 5 and 6, as `CabinetLamps::lit` holds them.
using Lit = std::array<bool, 6>;

struct CabinetRig {
  LightPatterns patterns;
  CabinetShow cabinet{patterns};
  CabinetLamps lamps;
  Show::State s;
  CabinetRig() {
    s.seed = 14;  // its first groove phrase plays scheme 1 and moves forward
    s.timed = true;
    s.silent = false;
    s.still = false;
  }
  const Lit& At(double now, double beat, double kicked = 0) {
    s.now = now;
    s.beat = beat;
    s.light = beat;
    s.bar = static_cast<long long>(std::floor(beat / 4));
    s.kicked = kicked;
    return cabinet.Fill(s, lamps).lit;
  }
};

TEST(CabinetShow, LampsHoldLitThenRest) {
  CabinetRig r;
  r.s.mode = 1;
  r.At(0, 1.6);
  ASSERT_EQ(r.patterns.Moment(r.s).cab, 1);
  ASSERT_EQ(r.patterns.Moment(r.s).dir, 1);
  // A thumping kick off the beat lights a couple and both bass lights.
  EXPECT_EQ(r.At(1, 1.6, 0.7), (Lit{true, true, false, false, true, true}));
  EXPECT_EQ(r.At(1.07, 1.62), (Lit{true, true, false, false, true, true}));
  EXPECT_EQ(r.At(1.09, 1.64), (Lit{true, true, false, false, false, false}));
  // A second thumping kick 0.1 s after the first: the bass lights are still resting.
  EXPECT_EQ(r.At(1.1, 1.65, 0.7), (Lit{true, true, true, true, false, false}));
  EXPECT_EQ(r.At(1.19, 1.66), (Lit{false, false, true, true, false, false}));
  // The top couple may light again from 1.44 s on, not before.
  EXPECT_EQ(r.At(1.43, 1.7, 0.7), (Lit{false, false, false, false, true, true}));
  EXPECT_EQ(r.At(1.6, 1.75, 0.7), (Lit{true, true, false, false, true, true}));
}

TEST(CabinetShow, TimedGrooveWithoutKicks) {
  CabinetRig r;
  r.s.mode = 1;
  struct Case {
    double now, beat;
    Lit lit;
  };
  // 120 a minute: a light beat every 0.5 s; the downbeat lights all four, then the couples
  // by turns (the top first: none lit last reads as the bottom).
  for (const Case& c : {Case{0, 0, {true, true, true, true, false, false}},
                        Case{0.2, 0.4, {false, false, false, false, false, false}},
                        Case{0.5, 1, {true, true, false, false, false, false}},
                        Case{1, 2, {false, false, true, true, false, false}},
                        Case{1.5, 3, {true, true, false, false, false, false}},
                        Case{2, 4, {true, true, true, true, false, false}}})
    EXPECT_EQ(r.At(c.now, c.beat), c.lit) << c.now;
}

TEST(CabinetShow, AKickJustAfterALoneLampMakesItACouple) {
  CabinetRig r;
  r.s.mode = 0;  // calm and nearly still: one lamp a beat
  r.s.still = true;
  EXPECT_EQ(r.At(0, 1.0), (Lit{false, true, false, false, false, false}));
  EXPECT_EQ(r.At(0.05, 1.1, 0.7), (Lit{true, true, false, false, true, true}));
}

TEST(CabinetShow, NoMusicTicksOneLampAlongTheMarqueeAndLeavesTheBassDark) {
  CabinetRig r;
  r.s.mode = 1;
  r.s.timed = false;
  r.s.silent = true;
  r.s.kicked = 1;
  for (int n = 0; n < 8; ++n) {
    const Lit& lit = r.At(0.5 * n, n, 1);  // kicks count for nothing with no music
    Lit expected{};
    expected[static_cast<std::size_t>(n % 4)] = true;
    EXPECT_EQ(lit, expected) << n;
  }
}

TEST(CabinetShow, StrobeInALoudPart) {
  CabinetRig r;
  r.s.mode = 2;
  r.s.snare = 0.5;
  r.s.hit = 0;
  r.At(0, 32);
  EXPECT_NEAR(r.cabinet.Strobe(r.s), 0.95, 1e-12);
  r.At(0.5, 33);
  EXPECT_NEAR(r.cabinet.Strobe(r.s), 0.25, 1e-12);
  r.s.mode = 1;
  r.s.hit = 0.5;
  EXPECT_NEAR(r.cabinet.Strobe(r.s), 0.4, 1e-12);
}

}  // namespace
}  // namespace qlv::Stage
