#pragma once
// Seeded random numbers: the same seed gives the same sequence on every run.

#include <cstdint>
#include <random>

#include "platform/random.hpp"

namespace qlv::host {

class SeededRandom : public Random {
 public:
  explicit SeededRandom(std::uint32_t seed = 1) : engine_(seed) {}
  int uniform(int lo, int hi) override;
  void reseed(std::uint32_t seed) { engine_.seed(seed); }

 private:
  std::mt19937 engine_;
};

}  // namespace qlv::host
