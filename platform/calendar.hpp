#pragma once
// The calendar: today's date.

#include "platform/types.hpp"

namespace qlv {

struct TimeOfDay {
  int hour = 0, minute = 0, second = 0;
};

class Calendar {
 public:
  virtual ~Calendar() = default;
  virtual Date today() const = 0;
  // The time of day now; midnight on a build that cannot tell.
  virtual TimeOfDay time_of_day() const { return {}; }
};

}  // namespace qlv
