#pragma once
// The stage show's own seeded generator: every random choice a stage makes (Mix's dances, the
// menu crowd's lights) draws from one of these, seeded as the stage says, so the same seed
// gives the same stage in every run. Never the program-wide generator.

#include <cstdint>

namespace qlv::Stage {

class ShowRandom {
 public:
  explicit ShowRandom(std::uint64_t seed) : state_(seed) {}
  // A number in 0..1 (1 excluded).
  double Next() {
    // splitmix64: a fixed, well-spread sequence for every seed.
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * 0x1.0p-53;
  }
  // A whole number from lo to hi, each equally likely.
  int Whole(int lo, int hi) { return lo + static_cast<int>(Next() * (hi - lo + 1)); }

 private:
  std::uint64_t state_;
};

}  // namespace qlv::Stage
