/*
 * Sets a FixedCalendar to a day and a time, ticks the clock it was built on, and checks that date
 * and time move along with it.
 */
#include "host/calendar.hpp"

#include <gtest/gtest.h>

#include "host/clock.hpp"

namespace qlv::host {
namespace {

TEST(FixedCalendar, TheTimeGoesOnWithTheClockIntoTheNextDays) {
  struct Case {
    Date day;
    TimeOfDay time;
    double later;
    Date then;
    int hour, minute;
  };
  // The cases cross a year's end, a leap February (2028), a common one (2027) and two midnights at
  // once: 2 * 86400 + 90 seconds after noon on 30 April is 12:01:30 on 2 May.
  const Case cases[] = {
      {{2026, 12, 31}, {23, 59, 0}, 60, {2027, 1, 1}, 0, 0},
      {{2028, 2, 28}, {23, 0, 0}, 3600, {2028, 2, 29}, 0, 0},
      {{2027, 2, 28}, {23, 0, 0}, 3600, {2027, 3, 1}, 0, 0},
      {{2026, 4, 30}, {12, 0, 0}, 86400 * 2 + 90, {2026, 5, 2}, 12, 1},
      {{2026, 6, 1}, {8, 30, 0}, 59, {2026, 6, 1}, 8, 30},
  };
  for (const Case& c : cases) {
    TickClock clock;
    FixedCalendar calendar(&clock);
    calendar.set(c.day);
    calendar.set_time(c.time);
    clock.tick(TickClock::TicksIn(c.later));
    EXPECT_EQ(calendar.today().as_number(), c.then.as_number()) << c.day.as_number();
    EXPECT_EQ(calendar.time_of_day().hour, c.hour) << c.day.as_number();
    EXPECT_EQ(calendar.time_of_day().minute, c.minute) << c.day.as_number();
  }
}

TEST(FixedCalendar, ANewDayKeepsTheTimeOfDay) {
  TickClock clock;
  FixedCalendar calendar(&clock);
  calendar.set_time({9, 15, 0});
  // The day is set after the time, so a set() that went back to midnight would show here.
  calendar.set({2026, 3, 3});
  EXPECT_EQ(calendar.time_of_day().hour, 9);
  EXPECT_EQ(calendar.today().as_number(), 20260303);
}

}  // namespace
}  // namespace qlv::host
