// The engine's game commands for one player: "mod," parts carried into the player's options.
#include <gtest/gtest.h>

#include <vector>

#include "host/host.hpp"

namespace qlv::host {
namespace {

TEST(GameCommand, ModPartsReachTheSongAndCurrentLevels) {
  struct Case {
    const char* command;
    char speed_type;
    double speed, mini;
  };
  const std::vector<Case> cases{
      {"mod,m450;mod,25% mini", 'M', 450, 0.25},
      {"mod,c600", 'C', 600, 0},
      {"mod,1.50x;mod,50% Mini", 'X', 1.5, 0.5},
      {"mod,M700, 10% mini", 'M', 700, 0.1},
      {" mod,c300 ; mod,0% mini ", 'C', 300, 0},
      // Parts of another kind and words it cannot read leave the options as they were.
      {"screen,ScreenTitleMenu;mod,m123abc", 'X', 1, 0},
      {"", 'X', 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Host host;
    host.game.apply_game_command(PlayerNumber::P2, c.command);
    for (ModsLevel level : {ModsLevel::Song, ModsLevel::Current}) {
      const PlayerOptions& o = host.game.player_options(PlayerNumber::P2, level);
      EXPECT_EQ(o.speed_type, c.speed_type);
      EXPECT_DOUBLE_EQ(o.speed, c.speed);
      EXPECT_DOUBLE_EQ(o.amount("Mini"), c.mini);
    }
    // The preferred options and the other player stay as they were.
    EXPECT_EQ(host.game.player_options(PlayerNumber::P2, ModsLevel::Preferred).speed_type, 'X');
    EXPECT_DOUBLE_EQ(host.game.player_options(PlayerNumber::P2, ModsLevel::Preferred).speed, 1);
    EXPECT_DOUBLE_EQ(host.game.player_options(PlayerNumber::P1, ModsLevel::Song).speed, 1);
    ASSERT_EQ(host.game.applied_commands().size(), 1u);
    EXPECT_EQ(host.game.applied_commands()[0].pn, PlayerNumber::P2);
    EXPECT_EQ(host.game.applied_commands()[0].command, c.command);
  }
}

}  // namespace
}  // namespace qlv::host
