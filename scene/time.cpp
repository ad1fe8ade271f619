#include "scene/time.hpp"

#include <cmath>

namespace qlv::scene {

TimeUnits UnitsIn(double seconds) {
  if (!(seconds > 0)) return 0;
  // Beyond a few thousand years is forever enough.
  constexpr double kLongest = 1e17;
  const double units = seconds * static_cast<double>(kUnitsPerSecond);
  if (!(units < kLongest)) return static_cast<TimeUnits>(kLongest);
  return static_cast<TimeUnits>(std::llround(units));
}

}  // namespace qlv::scene
