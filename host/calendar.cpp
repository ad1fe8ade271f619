/*
 * Keeps a set date plus the seconds into that day, and works out the present day and time at each
 * call: whole days in the running total move the date on, and the remainder is the time of day.
 */
#include "host/calendar.hpp"

#include <algorithm>
#include <cmath>

namespace qlv::host {
namespace {

bool Leap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && Leap(year) ? 29 : kDays[(month - 1) % 12];
}

Date AddDays(Date d, long long days) {
  for (; days > 0; --days) {
    if (++d.day > DaysIn(d.year, d.month)) {
      d.day = 1;
      if (++d.month > 12) {
        d.month = 1;
        ++d.year;
      }
    }
  }
  return d;
}

}  // namespace

double FixedCalendar::since_midnight() const {
  const double now = clock_ ? clock_->seconds() : set_at_;
  // Without a clock the difference is zero and time stands still; a clock put back before set_at_
  // counts as zero too.
  return time_ + std::max(0.0, now - set_at_);
}

Date FixedCalendar::today() const {
  // Set at noon (43200) and read 50000 seconds later, the total of 93200 gives one day on and
  // 01:53:20.
  return AddDays(date_, static_cast<long long>(std::floor(since_midnight() / 86400)));
}

TimeOfDay FixedCalendar::time_of_day() const {
  const long long s = static_cast<long long>(std::floor(since_midnight())) % 86400;
  return {static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60), static_cast<int>(s % 60)};
}

void FixedCalendar::set(Date date) {
  const double time = std::fmod(since_midnight(), 86400);  // the time of day stays
  date_ = date;
  set_at_ = clock_ ? clock_->seconds() : 0;
  time_ = time;
}

void FixedCalendar::set_time(TimeOfDay time) {
  // Read before set_at_ and time_ change, or the days already passed would be lost.
  date_ = today();
  set_at_ = clock_ ? clock_->seconds() : 0;
  time_ = time.hour * 3600.0 + time.minute * 60.0 + time.second;
}

}  // namespace qlv::host
