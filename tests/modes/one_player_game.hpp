#pragma once
// The fixture of the play modes' tests: the program's system on the screen harness's host with
// player 1 joined in the single style; a fixture of its own passes the rest of its setup up.

#include <utility>

#include "tests/screen_harness.hpp"

namespace qlv::tests {

struct OnePlayerGame : ScreenTest {
  explicit OnePlayerGame(ScreenSetup setup = {}) : ScreenTest(Joined(std::move(setup))) {}

 private:
  static ScreenSetup Joined(ScreenSetup setup) {
    setup.joined = {PlayerNumber::P1};
    return setup;
  }
};

}  // namespace qlv::tests
