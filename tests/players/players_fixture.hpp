#pragma once
// A system with the players' subsystem loaded on a fresh host, both sides joined in versus.

#include <gtest/gtest.h>

#include <string>

#include "core/state_table.hpp"
#include "core/system.hpp"
#include "host/host.hpp"
#include "players/load_steps.hpp"
#include "players/player_option_rows.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {

struct PlayersTest : tests::ScreenTest {
  PlayersTest() : ScreenTest({.load_steps = [](System& sys) { RegisterPlayersLoadSteps(sys); }}) {}
  void SetUp() override {
    ScreenTest::SetUp();
    host.game.join_player(P1);
    host.game.join_player(P2);
    host.game.set_style("versus");
  }
  ActiveModifiers& mods(PlayerNumber pn = P1) { return sys.player(pn).ActiveModifiers; }
  OptionRowDefinition row(const std::string& name) {
    auto r = BuildOptionRow(sys, name);
    EXPECT_TRUE(r) << name;
    return r ? *r : OptionRowDefinition{};
  }
  Selections load(const OptionRowDefinition& r, PlayerNumber pn = P1) {
    return r.LoadSelections(r, Selections(r.size(), false), pn);
  }
  // Saves the row with only entry i (from 0) marked.
  void save_entry(const OptionRowDefinition& r, std::size_t i, PlayerNumber pn = P1) {
    r.SaveSelections(r, Marked(Selections(r.size(), false), i), pn);
  }
  const PlayerOptions& engine(PlayerNumber pn = P1) {
    return host.game.player_options(pn, ModsLevel::Preferred);
  }
};

}  // namespace qlv
