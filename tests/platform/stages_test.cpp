#include "platform/stages.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace qlv {
namespace {

TEST(PercentScoreText, FlooredToTheHundredthWithItsSign) {
  struct Case {
    double share;
    const char* text;
  };
  const Case cases[] = {
      {0.97456, "97.45%"},                      // never rounded up
      {0.99999, "99.99%"},                      // short of every point: never 100.00%
      {1, "100.00%"},      {0.9745, "97.45%"},  // held a hair below in a double
      {0.0945, "9.45%"},                        // no blank before one digit
      {0, "0.00%"},        {-0.2, "0.00%"},
      {1.5, "100.00%"},    {std::numeric_limits<double>::quiet_NaN(), "0.00%"},
  };
  for (const Case& c : cases) EXPECT_EQ(PercentScoreText(c.share), c.text) << c.share;
}

}  // namespace
}  // namespace qlv
