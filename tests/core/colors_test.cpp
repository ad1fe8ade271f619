/*
 * Checks how hex text becomes colour channels and how a number is turned into one of the theme's
 * colours. The fixture replaces both loaded tables with twelve generated entries, so an expected
 * colour can be worked out from its index alone. The lookups read the tables through the fixture's
 * System, and the last test shows a theme preference switching them to a different list.
 */
#include "core/colors.hpp"

#include <gtest/gtest.h>

#include <cstdio>

#include "core/event_style.hpp"
#include "core/system.hpp"
#include "core/theme_prefs.hpp"
#include "host/host.hpp"

namespace qlv {
namespace {

void ExpectColor(const Color& actual, const Color& expected) {
  EXPECT_DOUBLE_EQ(actual.r, expected.r);
  EXPECT_DOUBLE_EQ(actual.g, expected.g);
  EXPECT_DOUBLE_EQ(actual.b, expected.b);
  EXPECT_DOUBLE_EQ(actual.a, expected.a);
}

const Color kWhite{1, 1, 1, 1};

struct ColorsTest : ::testing::Test {
  void SetUp() override {
    sys.load();
    // Twelve distinct colours: entry i has red i.
    sys.tl().Colors.clear();
    sys.tl().DecorativeColors.clear();
    for (int i = 1; i <= 12; ++i) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "#%02x0000", i);
      sys.tl().Colors.push_back(hex);
      // The index goes into green here and into red above, so a lookup in the wrong table gives a
      // wrong colour.
      std::snprintf(hex, sizeof hex, "#00%02x00", i);
      sys.tl().DecorativeColors.push_back(hex);
    }
  }
  static Color Entry(int i) { return Color{i / 255.0, 0, 0, 1}; }
  static Color DecorativeEntry(int i) { return Color{0, i / 255.0, 0, 1}; }

  host::Host host;
  // Must stay below host: members are constructed in declaration order, and this one needs
  // host.services().
  System sys{host.services()};
};

TEST(ColorFromHex, ReadsChannelsOver255) {
  struct Case {
    const char* hex;
    Color expected;
  };
  const Case cases[] = {
      {"#ff8000", {1, 128 / 255.0, 0, 1}},
      {"#FFFFFF", {1, 1, 1, 1}},
      {"#000000", {0, 0, 0, 1}},
      {"36a392", {0x36 / 255.0, 0xa3 / 255.0, 0x92 / 255.0, 1}},
      {"#00000080", {0, 0, 0, 128 / 255.0}},
      {"#12345", kWhite},
      {"#gg0000", kWhite},
      {"", kWhite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hex);
    ExpectColor(ColorFromHex(c.hex), c.expected);
  }
}

TEST(LightenColor, ScalesTheChannelsButNotAlpha) {
  ExpectColor(LightenColor({0.8, 0.4, 0.2, 0.5}), {1.0, 0.5, 0.25, 0.5});
  // Nothing clamps.
  ExpectColor(LightenColor(kWhite), {1.25, 1.25, 1.25, 1});
}

TEST_F(ColorsTest, NumbersWrapAroundTheTable) {
  struct Case {
    double n;
    int entry;
  };
  // The entry is (n - 1) modulo 12, taken as non-negative, plus 1. For -1 that is -2 modulo 12 =
  // 10, so entry 11.
  const Case cases[] = {{1, 1}, {12, 12}, {13, 1}, {0, 12}, {-1, 11}, {14, 2}, {-12, 12}, {25, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    ExpectColor(GetHexColor(sys, c.n), Entry(c.entry));
    ExpectColor(GetHexColor(sys, c.n, true), DecorativeEntry(c.entry));
  }
}

TEST_F(ColorsTest, AnythingButAWholeNumberGivesWhite) {
  for (const Value& n : {Value(), Value("3"), Value(1.5), Value(-0.5), Value(true)}) {
    SCOPED_TRACE(n.to_plain_text());
    ExpectColor(GetHexColor(sys, n), kWhite);
    ExpectColor(GetHexColor(sys, n, true), kWhite);
  }
  // An empty table has no length to wrap by, so even a whole number gives white.
  sys.tl().Colors.clear();
  ExpectColor(GetHexColor(sys, 1), kWhite);
}

TEST_F(ColorsTest, EventStylePicksFromItsOwnList) {
  SetThemePref(sys, "VisualStyle", "ZUDI10");
  // Index 3 counts from zero and is the entry that number 4 asks for.
  const Color fourth = ColorFromHex(sys.tl().ZUDI10->Colors[3]);
  ExpectColor(GetHexColor(sys, 4), LightenColor(fourth));
  ExpectColor(GetHexColor(sys, 4, true), fourth);
  ExpectColor(GetHexColor(sys, 16, true), fourth);
  // No entry is still plain white, not lightened.
  ExpectColor(GetHexColor(sys, 1.5), kWhite);

  SetThemePref(sys, "VisualStyle", "Rarovovaz");
  ExpectColor(GetHexColor(sys, 4), Entry(4));
}

}  // namespace
}  // namespace qlv
