#pragma once
// The calendar: today's date.

#include "platform/types.hpp"

namespace qlv {

class Calendar {
 public:
  virtual ~Calendar() = default;
  virtual Date today() const = 0;
};

}  // namespace qlv
