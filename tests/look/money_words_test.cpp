#include "look/money_words.hpp"

#include <gtest/gtest.h>

#include <string>

namespace qlv::MoneyMatch {
namespace {

TEST(MoneyWords, AmountsAsTheirCurrencyWritesThem) {
  struct Case {
    long long minor;
    Currency currency;
    std::string written;
  };
  for (const Case& c : {
           Case{500, {"$", "USD"}, "$5.00"},
           Case{125000, {"$", "USD"}, "$1,250.00"},
           Case{123456789, {"\u20ac", "EUR"}, "\u20ac1,234,567.89"},
           Case{2500, {"", "CHF"}, "25.00 CHF"},
           Case{1500, {"\u00a5", "JPY", 1, 0}, "\u00a51,500"},
           Case{1234, {"", "BHD", 1000, 3}, "1.234 BHD"},
           Case{999, {"$", "USD", 0, 2}, "$9.99"},
           Case{-50, {"$", "USD"}, "$-0.50"},
       }) {
    EXPECT_EQ(Money(c.minor, c.currency), c.written) << c.minor;
  }
}

// Every character one unit wide.
double Width(std::string_view s) {
  double n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

TEST(MoneyWords, TwoLinesAtTheMostEvenBullet) {
  struct Case {
    std::string text;
    double room;
    std::optional<double> widest;
    std::string lines;
  };
  for (const Case& c : {
           // The bullet that leaves the lines most even.
           Case{"SONG 2 OF 3 \u2022 $5.00 \u2022 AT STAKE", 10, 25,
                "SONG 2 OF 3\n$5.00 \u2022 AT STAKE"},
           Case{"ABC \u2022 DEFGH \u2022 IJ", 5, 12, "ABC\nDEFGH \u2022 IJ"},
           // No bullet break narrow enough: the most even blank, a bullet by it dropped.
           Case{"AAAAAAAAAA \u2022 B C D E F", 6, 6, "AAAAAAAAAA\nB C D E F"},
           Case{"ONE TWO THREE FOUR", 10, std::nullopt, "ONE TWO\nTHREE FOUR"},
           // Nowhere to break it.
           Case{"UNBREAKABLE", 4, std::nullopt, "UNBREAKABLE"},
       }) {
    EXPECT_EQ(TwoLines(c.text, c.room, Width, c.widest), c.lines) << c.text;
  }
}

}  // namespace
}  // namespace qlv::MoneyMatch
