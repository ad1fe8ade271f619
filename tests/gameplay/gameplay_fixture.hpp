#pragma once
// A system on the host with the whole program's load steps, player 1 joined in single with the
// demo's "Night Drive" (Medium) chosen, on song selection: the next gameplay screen plays it.

#include <gtest/gtest.h>

#include "app/load_steps.hpp"
#include "core/system.hpp"
#include "host/host.hpp"
#include "tests/screen_harness.hpp"

namespace qlv::tests {

struct OnSongSelection : ScreenTest {
  void SetUp() override {
    ScreenTest::SetUp();
    host.game.join_player(PlayerNumber::P1);
    ASSERT_TRUE(host.game.set_style("single"));
    host.scripting.preselect("Quorlavine Demo/Night Drive", "Medium");
    host.screens.set_new_screen("ScreenSelectMusic");
  }
};

}  // namespace qlv::tests
