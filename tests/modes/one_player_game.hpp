#pragma once
// The fixture of the play modes' tests: the program's system on the screen harness's host with
// player 1 joined in the single style.

#include "tests/screen_harness.hpp"

namespace qlv::tests {

struct OnePlayerGame : ScreenTest {
  OnePlayerGame() : ScreenTest({.joined = {PlayerNumber::P1}}) {}
};

}  // namespace qlv::tests
