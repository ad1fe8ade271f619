#include "look/touch_settings.hpp"

#include <gtest/gtest.h>

#include "core/system.hpp"
#include "host/host.hpp"

namespace qlv {
namespace {

TEST(TouchSettings, TheMouseIsAFingerOnlyWhereTheEngineSaysSo) {
  host::Host host;
  System sys{host.services()};
  EXPECT_FALSE(Look::GameTakesMouse(sys));
  host.touch.set_mouse_as_touch(true);
  EXPECT_TRUE(Look::GameTakesMouse(sys));
  host.touch.withdraw("MouseActsAsTouch");
  EXPECT_FALSE(Look::GameTakesMouse(sys));
  Services without = host.services();
  without.touch = nullptr;
  System bare{without};
  EXPECT_FALSE(Look::GameTakesMouse(bare));
}

TEST(TouchSettings, TheMappingListsMeasures) {
  struct Case {
    double w, h;
    bool query, can;
    bool upright;
    double top, row;
    int lines;
  };
  for (const Case& c : {Case{640, 1386.67, true, true, true, 114, 34, 36},
                        Case{854, 480, true, true, false, 42, 24, 16},
                        Case{640, 1386.67, true, false, false, 42, 24, 16},
                        Case{640, 1386.67, false, true, false, 42, 24, 16}}) {
    host::Host host;
    System sys{host.services()};
    host.display.set_size(c.w, c.h);
    host.engine.set_can("MapControllersTouch", c.can);
    host.engine.offer_capability_query(c.query);
    EXPECT_EQ(Look::MapList::TakesTaps(sys), c.query && c.can);
    EXPECT_EQ(Look::MapList::Upright(sys), c.upright);
    EXPECT_EQ(Look::MapList::Top(sys), c.top);
    EXPECT_EQ(Look::MapList::RowHeight(sys), c.row);
    EXPECT_EQ(Look::MapList::Lines(sys), c.lines);
  }
}

}  // namespace
}  // namespace qlv
