/*
 * Checks where a line of text fits between the player's name and the middle of the footer, and
 * when it is dropped because squeezing it would make it unreadable.
 */
#include "results/footer_line.hpp"

#include <gtest/gtest.h>

namespace qlv::Results {
namespace {

TEST(FooterLine, ShownOnlyWhereItStaysReadable) {
  struct Case {
    const char* what;
    double screen, name_x, name_zoom, name_width, line_width;
    bool shown;
    double start, room;
  };
  // The last case starts at 38 + 400 * 0.8 + 12 = 370, already past 320 - 80 = 240; the room is
  // then 0, not negative.
  const Case cases[] = {
      // 45 + 100 * 0.9 + 12 = 147 in; 427 - 80 - 147 = 200 of room; 300 * 0.6 = 180 fits.
      {"a wide screen, a short name", 854, 45, 0.9, 100, 300, true, 147, 200},
      // Squeezed to 200 / 240: above seven tenths.
      {"squeezed but readable", 854, 45, 0.9, 100, 400, true, 147, 200},
      // 200 / 360 is below seven tenths.
      {"squeezed past reading", 854, 45, 0.9, 100, 600, false, 147, 200},
      // 38 + 200 * 0.8 + 12 = 210; 320 - 80 - 210 = 30: no room.
      {"a long name on a 4:3 screen", 640, 38, 0.8, 200, 40, false, 210, 30},
      {"no room at all", 640, 38, 0.8, 400, 10, false, 370, 0},
  };
  // Start and room are compared for hidden lines too, so they must be filled in whether or not the
  // line is shown.
  for (const Case& c : cases) {
    const FooterPlace p =
        PlaceFooterLine(c.screen, c.name_x, c.name_zoom, c.name_width, c.line_width);
    EXPECT_EQ(p.shown, c.shown) << c.what;
    EXPECT_DOUBLE_EQ(p.start, c.start) << c.what;
    EXPECT_DOUBLE_EQ(p.room, c.room) << c.what;
  }
}

}  // namespace
}  // namespace qlv::Results
