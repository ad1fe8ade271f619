#include "songselect/chart_details.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace qlv {
namespace {

TEST(ChartDetails, PeakAtRates) {
  struct Case {
    double peak, rate;
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {10, 1.5, "Peak: 15.0"},  {10, 1, "Peak: 10.0"},  {7.25, 1, "Peak: 7.2"},
      {12.34, 2, "Peak: 24.7"}, {0, 1.5, std::nullopt}, {3, 0.5, "Peak: 1.5"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PeakText("Peak: ", c.peak, c.rate), c.text) << c.peak << " at " << c.rate;
}

TEST(ChartDetails, TotalStream) {
  EXPECT_EQ(TotalStreamText(24, 8, "None"), "24/32 (75.0%)");
  EXPECT_EQ(TotalStreamText(1, 2, "None"), "1/3 (33.3%)");
  EXPECT_EQ(TotalStreamText(0, 40, "None"), "None (0.0%)");
  EXPECT_EQ(TotalStreamText(0, 0, "Nada"), "Nada (0.0%)");
}

TEST(ChartDetails, GraphWidthsAndCursorRows) {
  EXPECT_EQ(DensityGraphWidth(true, false), 286);
  EXPECT_EQ(DensityGraphWidth(false, false), 276);
  EXPECT_EQ(DensityGraphWidth(true, true), 352);
  struct Case {
    std::optional<std::size_t> position;
    int last, row;
  };
  const Case cases[] = {
      {0u, 3, 1}, {4u, 1, 5}, {std::nullopt, 3, 3}, {7u, 2, 5}, {std::nullopt, 0, 1}};
  for (const Case& c : cases) EXPECT_EQ(CursorRow(c.position, c.last), c.row);
}

}  // namespace
}  // namespace qlv
