/*
 * Checks the conversions that keep outside numbers within int: fractions are cut toward zero,
 * values past either end stop at that end, and NaN becomes 0.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/machine.hpp"
#include "platform/types.hpp"

namespace qlv {
namespace {

TEST(Numbers, NumbersFromOutsideHoldToTheIntRange) {
  struct Case {
    double v;
    int expected;
  };
  const Case cases[] = {{2.9, 2},
                        {-2.9, -2},
                        {1e300, INT_MAX},
                        {-1e300, INT_MIN},
                        {INFINITY, INT_MAX},
                        {NAN, 0},
                        {2147483647.5, INT_MAX}};
  for (const Case& c : cases) EXPECT_EQ(SaturatingInt(c.v), c.expected) << c.v;
  // Signed overflow is undefined in C++, so the sum must be held at the limit without first being
  // computed in int.
  EXPECT_EQ(SaturatingAdd(INT_MAX - 1, 5), INT_MAX);
  EXPECT_EQ(SaturatingAdd(INT_MIN + 1, -5), INT_MIN);
  EXPECT_EQ(SaturatingAdd(3, -5), -2);

  const std::optional<double> none;
  // The lowest price is 1, so 0.5 costs one coin although it truncates to 0; 2.7 costs 2.
  const std::pair<std::optional<double>, int> prices[] = {
      {none, 1}, {0.0, 1}, {-3.0, 1}, {0.5, 1}, {NAN, 1}, {2.0, 2}, {2.7, 2}, {1e300, INT_MAX}};
  for (const auto& [pref, price] : prices) EXPECT_EQ(CoinsPerCredit(pref), price);
}

}  // namespace
}  // namespace qlv
