/*
 * Draws integers from lo to hi inclusive, putting reversed bounds in order.
 */
#include "host/random.hpp"

#include <utility>

namespace qlv::host {

int SeededRandom::uniform(int lo, int hi) {
  if (hi < lo) std::swap(lo, hi);
  std::uniform_int_distribution<int> dist(lo, hi);
  return dist(engine_);
}

}  // namespace qlv::host
