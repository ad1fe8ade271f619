#pragma once
// Display facts, the game clock, the calendar and random numbers.

#include <string>

#include "platform/types.hpp"

namespace qlv {

class Display {
 public:
  virtual ~Display() = default;
  virtual double width() const = 0;  // screen units
  virtual double height() const = 0;
  virtual std::string platform_name() const = 0;  // "linux", "windows", "ios", ...
  // Whether the display itself stands upright; nothing when the build cannot tell.
  virtual std::optional<bool> is_portrait_display() const = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual double seconds() const = 0;  // since program start, one reading per frame
};

class Calendar {
 public:
  virtual ~Calendar() = default;
  virtual Date today() const = 0;
};

class Random {
 public:
  virtual ~Random() = default;
  // A whole number from lo to hi inclusive, each equally likely.
  virtual int uniform(int lo, int hi) = 0;
};

}  // namespace qlv
