#pragma once
// The fixture of the play modes' tests: the program's system on a host with player 1 joined in
// the single style.

#include <gtest/gtest.h>

#include "app/load_steps.hpp"
#include "core/system.hpp"
#include "host/host.hpp"

namespace qlv::tests {

struct OnePlayerGame : ::testing::Test {
  host::Host host;
  System sys{host.services()};
  void SetUp() override {
    app::RegisterLoadSteps(sys);
    sys.load();
    host.game.join_player(PlayerNumber::P1);
    ASSERT_TRUE(host.game.set_style("single"));
  }
};

}  // namespace qlv::tests
