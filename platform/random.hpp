#pragma once
// Random numbers.

namespace qlv {

class Random {
 public:
  virtual ~Random() = default;
  // A whole number from lo to hi inclusive, each equally likely.
  virtual int uniform(int lo, int hi) = 0;
};

}  // namespace qlv
