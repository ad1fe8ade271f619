#pragma once
// A calendar that shows whatever day and time it was set to; given the host's clock, the time
// goes on with the clock from the moment it was set, into the next days.

#include "platform/calendar.hpp"
#include "platform/clock.hpp"

namespace qlv::host {

class FixedCalendar : public Calendar {
 public:
  explicit FixedCalendar(const Clock* clock = nullptr) : clock_(clock) {}
  Date today() const override;
  TimeOfDay time_of_day() const override;
  void set(Date date);
  void set_time(TimeOfDay time);

 private:
  // Seconds since the set day's midnight.
  double since_midnight() const;

  const Clock* clock_;
  Date date_{2026, 12, 25};
  double set_at_ = 0;        // the clock's reading when the day or time was set
  double time_ = 12 * 3600;  // seconds into the set day then
};

}  // namespace qlv::host
