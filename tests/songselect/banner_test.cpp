/*
 * Checks the banner block's zoom factors and its rate text against fixed numbers.
 */
#include "songselect/banner.hpp"

#include <gtest/gtest.h>

namespace qlv {
namespace {

TEST(BannerBlock, Sizes) {
  EXPECT_DOUBLE_EQ(BannerZoom(true), 0.7655);
  EXPECT_DOUBLE_EQ(BannerZoom(false), 0.75);
  struct Case {
    double w, h, drawn_w, drawn_h;
  };
  // The sizes fit the larger of 55 over the longer side and 22 over the shorter: 200x50 takes
  // 22/50 = 0.44, while 120x60 takes 55/120.
  const Case cases[] = {{200, 50, 88, 22},
                        {100, 100, 55, 55},
                        {50, 200, 22, 88},
                        {250, 100, 55, 22},
                        {120, 60, 55, 27.5}};
  for (const Case& c : cases) {
    const double zoom = CdTitleZoom(c.w, c.h);
    EXPECT_NEAR(c.w * zoom, c.drawn_w, 1e-9) << c.w << "x" << c.h;
    EXPECT_NEAR(c.h * zoom, c.drawn_h, 1e-9) << c.w << "x" << c.h;
  }
  EXPECT_EQ(CdTitleZoom(0, 40), 0);
  // The effects-off line never shows below 0.6 of its font size.
  EXPECT_DOUBLE_EQ(EffectsZoom(0.75, 1, 1), 0.85);
  // 0.6 / (0.75 * 0.5) = 1.6 exceeds 0.85 and is used; at full size 0.6 / 0.75 = 0.8 does not, so
  // 0.85 stays.
  EXPECT_DOUBLE_EQ(EffectsZoom(0.75, 0.5, 1), 1.6);
  EXPECT_NEAR(EffectsZoom(0.7655, 0.78, 1) * 0.7655 * 0.78, 0.6, 1e-9);
  EXPECT_DOUBLE_EQ(EffectsZoom(0.75, 1, 1.6), 0.85);
}

TEST(BannerBlock, RateTexts) {
  EXPECT_EQ(RateText(1.25, "Music Rate"), "1.25x Music Rate");
  EXPECT_EQ(RateText(2, "Music Rate"), "2x Music Rate");
  EXPECT_EQ(RateText(0.9, "Rate"), "0.9x Rate");
}

}  // namespace
}  // namespace qlv
