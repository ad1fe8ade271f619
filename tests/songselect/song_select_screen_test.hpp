#pragma once
// Screen tests of song selection: the look, the players and song selection loaded over a host.

#include <gtest/gtest.h>

#include "look/load_steps.hpp"
#include "players/load_steps.hpp"
#include "songselect/load_steps.hpp"
#include "tests/screen_harness.hpp"

namespace qlv::tests {

struct SongSelectScreenTest : ScreenTest {
  SongSelectScreenTest()
      : ScreenTest({.load_steps = [](System& sys) {
          RegisterLookLoadSteps(sys);
          RegisterPlayersLoadSteps(sys);
          RegisterSongselectLoadSteps(sys);
        }}) {}
};

// The same with the dance game chosen and player 1 joined in the single style.
struct OnePlayerSongSelectTest : SongSelectScreenTest {
  void SetUp() override {
    SongSelectScreenTest::SetUp();
    host.game.set_current_game("dance");
    host.game.join_player(PlayerNumber::P1);
    ASSERT_TRUE(host.game.set_style("single"));
  }
};

}  // namespace qlv::tests
