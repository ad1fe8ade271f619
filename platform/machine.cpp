/*
 * Turns an optional, possibly fractional preference into a usable coin count.
 */
#include "platform/machine.hpp"

namespace qlv {

int CoinsPerCredit(std::optional<double> preference) {
  if (!preference || !(*preference >= 1)) return 1;  // NaN too
  return SaturatingInt(*preference);
}

}  // namespace qlv
