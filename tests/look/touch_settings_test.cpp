/*
 * Checks what the touch settings take from the host: whether the mouse counts as a finger, the
 * measures of the mapping list, and the menu buttons preference. Each test builds its own Host and
 * System; the first two ask directly without loading, while the last depends on load and reload
 * running the first-run step.
 */
#include "look/touch_settings.hpp"

#include <gtest/gtest.h>

#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "host/host.hpp"

namespace qlv {
namespace {

TEST(TouchSettings, TheMouseIsAFingerOnlyWhereTheEngineSaysSo) {
  host::Host host;
  System sys{host.services()};
  EXPECT_FALSE(Look::GameTakesMouse(sys));
  host.touch.set_mouse_as_touch(true);
  EXPECT_TRUE(Look::GameTakesMouse(sys));
  // The flag is still true at this point, so the missing function alone turns the answer to no, as
  // a null touch service does below.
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
  // The tall measures need both a portrait screen and taps: the last two cases keep the portrait
  // size but lack the capability or the query for it, and get the landscape numbers. 36 rows of 34
  // from 114 reach 1338 of 1386.67.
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

TEST(TouchSettings, TheFirstRunTurnsTheMenuButtonsOffAndSavesThatOnce) {
  host::Host host;
  System sys{host.services()};
  ASSERT_EQ(host.prefs.get("TouchMenuButtons"), Value(true));
  sys.load();
  EXPECT_EQ(host.prefs.get("TouchMenuButtons"), Value(false));
  EXPECT_EQ(host.prefs.save_count(), 1);
  EXPECT_TRUE(ThemePrefBool(sys, "TouchMenuButtonsChosen"));
  // The player turns them on again: later runs leave them on and save nothing.
  host.prefs.set("TouchMenuButtons", true);
  // The first load marked the choice as made, which is why this one leaves the preference alone.
  sys.reload();
  EXPECT_EQ(host.prefs.get("TouchMenuButtons"), Value(true));
  EXPECT_EQ(host.prefs.save_count(), 1);
  // A build without the preference has nothing to save.
  host::Host bare;
  bare.prefs.remove_preference("TouchMenuButtons");
  System without{bare.services()};
  without.load();
  EXPECT_EQ(bare.prefs.save_count(), 0);
  EXPECT_TRUE(ThemePrefBool(without, "TouchMenuButtonsChosen"));
}

}  // namespace
}  // namespace qlv
