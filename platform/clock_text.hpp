#pragma once
// Whole seconds as a countdown or a time taken reads: "M:SS", or "H:MM:SS" from an hour on.

#include <cstdio>
#include <string>

namespace qlv {

inline std::string ClockDigits(long seconds) {
  const long s = seconds > 0 ? seconds : 0;
  char text[32];
  if (s >= 3600)
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  else
    std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
  return text;
}

}  // namespace qlv
