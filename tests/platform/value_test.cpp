/*
 * Checks that the whole-number conversions of FormatPrintf give a defined text for doubles that no
 * integer can hold: huge values stop at the ends of the signed 64-bit range, and NaN and infinity
 * are written as words.
 */
#include "platform/value.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qlv {
namespace {

TEST(FormatPrintf, WholeNumberConversionsOfEveryNumber) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* format;
    Value value;
    const char* text;
  };
  // The words keep the width and the minus flag but take no zero padding, so "%+05d" gives "
  // -inf". A text that is no number formats as 0.
  const Case cases[] = {
      {"%d", 3.7, "3"},
      {"%d", -3.7, "-3"},
      {"%i", 12, "12"},
      {"%03d", 7, "007"},
      {"%d", "x", "0"},
      {"%d", std::nan(""), "nan"},
      {"%d", inf, "inf"},
      {"%d", -inf, "-inf"},
      {"%5d|", std::nan(""), "  nan|"},
      {"%-5d|", inf, "inf  |"},
      {"%+05d", -inf, " -inf"},
      {"%d", 1e300, "9223372036854775807"},
      {"%d", -1e300, "-9223372036854775808"},
      {"%d", 9223372036854775807.0, "9223372036854775807"},
      {"%x", 255, "ff"},
      {"%X", -1, "FFFFFFFFFFFFFFFF"},
      {"%x", 1e300, "7fffffffffffffff"},
      {"%x", std::nan(""), "nan"},
      {"%.1f", inf, "inf"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatPrintf(c.format, {c.value}), c.text)
        << c.format << " " << c.value.to_plain_text();
}

}  // namespace
}  // namespace qlv
