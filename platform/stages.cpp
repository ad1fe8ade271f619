#include "platform/stages.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qlv {

std::string PercentScoreText(double share) {
  const double p = std::isfinite(share) ? std::clamp(share, 0.0, 1.0) : 0.0;
  // In hundredths of a percent; the small allowance keeps a share such as 0.9745, which a
  // double holds as a hair below, at 97.45.
  const int hundredths = std::min(10000, static_cast<int>(std::floor(p * 10000 + 1e-6)));
  char text[32];
  std::snprintf(text, sizeof text, "%d.%02d%%", hundredths / 100, hundredths % 100);
  return text;
}

}  // namespace qlv
