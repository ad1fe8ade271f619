/*
 * Checks the intro's beat arithmetic on its own, with no system, screen or actors loaded. The
 * functions take a beat, or a fraction along a curve, and the tests share no state, so they can
 * run in any order. Many of the beats sit on the edges of spans or half-way through fades, where a
 * shifted boundary or another curve would show.
 */
#include "frontend/intro/timeline.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace qlv::Intro {
namespace {

// Out holds its end values outside 0 to 1, while Lerp goes on past its ends: 2 + (4 - 2) * 1.5 =
// 5. An overshoot from Pop thus survives a Lerp.
TEST(IntroCurves, EndsAndShapes) {
  EXPECT_DOUBLE_EQ(Out(0), 0);
  EXPECT_DOUBLE_EQ(Out(1), 1);
  EXPECT_DOUBLE_EQ(Out(2), 1);
  EXPECT_DOUBLE_EQ(Out(-1), 0);
  EXPECT_DOUBLE_EQ(In(0.5), 0.125);
  EXPECT_NEAR(Pop(0), 0, 1e-12);
  EXPECT_DOUBLE_EQ(Pop(1), 1);
  EXPECT_GT(Pop(0.6), 1.05);  // the overshoot
  EXPECT_LT(Pop(0.6), 1.15);
  EXPECT_DOUBLE_EQ(Hit(10, 10, 2), 1);
  EXPECT_DOUBLE_EQ(Hit(11, 10, 2), 0.5);
  EXPECT_DOUBLE_EQ(Hit(12, 10, 2), 0);
  EXPECT_DOUBLE_EQ(Hit(9.99, 10, 2), 0);
  EXPECT_DOUBLE_EQ(Lerp(2, 4, 1.5), 5);  // not limited
}

TEST(IntroTimeline, DarknessOverTheStage) {
  struct Case {
    double beat, darkness;
  };
  // Before the first drop the value sinks from 0.4 at 40 towards 0.2 at 47.75, so 47.74 still has
  // 0.01 of 7.75 beats to go. At 47.75 it jumps to 1 for the gap, and at 48 to 0.
  for (const Case& c : {Case{-2, 1}, Case{0, 1}, Case{12, 1}, Case{20, 0.55}, Case{26, 0.4},
                        Case{40, 0.4}, Case{47.74, 0.2 + 0.2 * (0.01 / 7.75)}, Case{47.75, 1},
                        Case{47.9, 1}, Case{48, 0}, Case{79.9, 0}, Case{80, 0}, Case{82, 0.5},
                        Case{104, 0.5}, Case{111.75, 1}, Case{112, 0}, Case{140, 0}})
    EXPECT_NEAR(Darkness(c.beat), c.darkness, 1e-9) << c.beat;
  // No jump at 104, where the break hands over to the second build.
  EXPECT_NEAR(Darkness(103.999), Darkness(104), 1e-3);
}

TEST(IntroTimeline, FlashesOnTheDropsAndAccents) {
  EXPECT_DOUBLE_EQ(Flash(47.9), 0);
  EXPECT_DOUBLE_EQ(Flash(48), 1);
  // 48.75 is half-way through the 1.5 beats of this flash, hence the 0.5.
  EXPECT_NEAR(Flash(48.75), std::pow(0.5, 1.6), 1e-12);  // about a third
  EXPECT_DOUBLE_EQ(Flash(49.5), 0);
  EXPECT_DOUBLE_EQ(Flash(16), 0.5);
  EXPECT_DOUBLE_EQ(Flash(64), 0.35);
  EXPECT_DOUBLE_EQ(Flash(136), 1);
  EXPECT_DOUBLE_EQ(Flash(100), 0);
}

TEST(IntroTimeline, PadArrowsShownAndLit) {
  EXPECT_DOUBLE_EQ(PadShown(15.9), 0);
  EXPECT_NEAR(PadShown(16.1), 0.4, 1e-12);
  EXPECT_DOUBLE_EQ(PadShown(39.9), 1);
  EXPECT_DOUBLE_EQ(PadShown(40), 0);
  // This second fade takes half a beat, against a quarter at 16: 0.25 / 0.5 = 0.5.
  EXPECT_DOUBLE_EQ(PadShown(128.25), 0.5);
  EXPECT_DOUBLE_EQ(PadShown(137), 0.5);
  EXPECT_DOUBLE_EQ(PadShown(137.5), 0);
  struct Case {
    int lane;
    double beat, lit;
  };
  for (const Case& c :
       {Case{2, 17, 1}, Case{1, 17, 0}, Case{1, 20, 1}, Case{4, 21, 1}, Case{2, 22, 1},
        Case{3, 23, 1}, Case{1, 24, 1}, Case{3, 21, 0}, Case{4, 128, 1}, Case{3, 130, 1},
        Case{2, 130.5, 1}, Case{1, 131.5, 1}, Case{1, 132, 1}, Case{4, 135.5, 1}, Case{1, 136, 1},
        Case{2, 136, 1}, Case{3, 136, 1}, Case{4, 136, 1}})
    EXPECT_NEAR(PadLit(c.lane, c.beat), c.lit, 1e-9) << "lane " << c.lane << " beat " << c.beat;
}

TEST(IntroTimeline, LogoPlaces) {
  // Filled by position: the last three numbers are the x, y and width of the resting place checked
  // at 144.
  const LogoMeasures m{427, 240, 480, 580, 222, 62, 427, 150, 478};
  EXPECT_FALSE(LogoPlace(m, 47.99).shown);
  const LogoSpot landing = LogoPlace(m, 48);
  EXPECT_TRUE(landing.shown);
  EXPECT_DOUBLE_EQ(landing.opacity, 0);
  EXPECT_DOUBLE_EQ(landing.scale, 2.4);
  const LogoSpot slammed = LogoPlace(m, 48.1);
  EXPECT_NEAR(slammed.opacity, 1, 1e-9);
  // The slam lasts 0.6 beat, so 0.1 beat in is a sixth of it.
  EXPECT_NEAR(slammed.scale, Lerp(2.4, 1, Out(1 / 6.0)), 1e-12);  // about 1.8
  EXPECT_NEAR(slammed.scale, 1.81, 0.02);
  EXPECT_DOUBLE_EQ(LogoPlace(m, 48.6).scale, 1);
  const LogoSpot rising = LogoPlace(m, 55.5);
  EXPECT_DOUBLE_EQ(rising.y, Lerp(240 - 0.04 * 480, 62, 0.875));
  const LogoSpot risen = LogoPlace(m, 56);
  EXPECT_DOUBLE_EQ(risen.y, 62);
  EXPECT_DOUBLE_EQ(risen.width, 222);
  EXPECT_DOUBLE_EQ(LogoPlace(m, 80.5).opacity, 1 - Out(0.5));
  EXPECT_FALSE(LogoPlace(m, 81).shown);
  EXPECT_FALSE(LogoPlace(m, 127.9).shown);
  const LogoSpot home = LogoPlace(m, 144);
  EXPECT_EQ(home.x, 427);
  EXPECT_EQ(home.y, 150);
  EXPECT_EQ(home.width, 478);
  EXPECT_DOUBLE_EQ(home.scale, 1);
  EXPECT_DOUBLE_EQ(home.opacity, 1);
}

TEST(IntroTimeline, BreakNotesAndSong) {
  EXPECT_DOUBLE_EQ(BreakShown(79.9), 0);
  EXPECT_DOUBLE_EQ(BreakShown(81.5), 1);
  EXPECT_DOUBLE_EQ(BreakShown(103.75), 0.5);
  EXPECT_DOUBLE_EQ(BreakShown(104), 0);
  EXPECT_EQ(Landed(111.9), 0);
  EXPECT_EQ(Landed(112), 1);
  EXPECT_EQ(Landed(116.75), 6);
  EXPECT_EQ(Landed(200), 8);
  EXPECT_DOUBLE_EQ(SongVolume(138), 1);
  // 141 is half of the way from 138 to 144, so (1 - 0.5)^2 = 0.25.
  EXPECT_DOUBLE_EQ(SongVolume(141), 0.25);  // along (1 - p)^2
  EXPECT_DOUBLE_EQ(SongVolume(144), 0);
  EXPECT_TRUE(InGap(47.75));
  EXPECT_TRUE(InGap(111.9));
  EXPECT_FALSE(InGap(48));
  EXPECT_FALSE(InGap(47.7));
}

}  // namespace
}  // namespace qlv::Intro
