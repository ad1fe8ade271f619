/*
 * Pins the chart preview's zoom and horizontal position with plain numbers, without a screen.
 */
#include "songselect/chart_preview.hpp"

#include <gtest/gtest.h>

namespace qlv {
namespace {

TEST(ChartPreview, ZoomPerStyle) {
  struct Case {
    const char* style;
    double width;
    int columns;
    double zoom;
  };
  // Each column takes 64 units and the width loses 18: 150 and 4 give 132 / 256. Three columns
  // would give 0.6875, so the cap of 0.6 applies.
  const Case cases[] = {
      {"single", 150, 4, 132.0 / 256},
      {"double", 150, 8, 132.0 / 512},
      {"single, narrow", 124, 4, 106.0 / 256},
      {"solo", 150, 6, 132.0 / 384},
      {"three panel", 150, 3, 0.6},
      {"wide single", 300, 4, 0.6},
      {"pump double", 132, 10, 114.0 / 640},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(PreviewZoom(c.width, c.columns), c.zoom) << c.style;
}

TEST(ChartPreview, Sides) {
  EXPECT_EQ(PreviewX(854, 150, PlayerNumber::P1, false), 854 - 75 - 8);
  // The flag moves the first player's preview to the left edge: half of 124 plus 8 is 70.
  EXPECT_EQ(PreviewX(854, 124, PlayerNumber::P1, true), 62 + 8);
  EXPECT_EQ(PreviewX(854, 124, PlayerNumber::P2, true), 854 - 62 - 8);
  EXPECT_EQ(PreviewX(640, 132, PlayerNumber::P2, false), 640 - 66 - 8);
}

}  // namespace
}  // namespace qlv
