#pragma once
// A calendar that shows whatever day it was set to.

#include "platform/calendar.hpp"

namespace qlv::host {

class FixedCalendar : public Calendar {
 public:
  Date today() const override { return date_; }
  void set(Date date) { date_ = date; }

 private:
  Date date_{2026, 12, 25};
};

}  // namespace qlv::host
