#include "host/screens/style_select_screen.hpp"

#include "host/game_state.hpp"
#include "host/log.hpp"
#include "host/screen_manager.hpp"
#include "host/screens/join_screen.hpp"
#include "host/scripting.hpp"

namespace qlv::host {

void StyleSelectScreen::press(PlayerNumber pn, const std::string& button) {
  if (button == "Start") {
    HostGameState& game = manager_.game();
    bool both = game.is_side_joined(PlayerNumber::P1) && game.is_side_joined(PlayerNumber::P2);
    std::string style = manager_.scripting().take_style().value_or(both ? "versus" : "single");
    if (!game.set_style(style)) {
      manager_.log().error("Style selection: the game has no style named " + style);
      return;
    }
    if (style == "versus" || style == "routine" || style == "couple") {
      game.join_player(PlayerNumber::P1);
      game.join_player(PlayerNumber::P2);
    }
  }
  HostScreen::press(pn, button);
}

std::vector<std::string> StyleSelectScreen::details() const {
  std::vector<std::string> lines = JoinedPlayersLines(manager_.game());
  if (const Style* style = manager_.game().current_style())
    lines.push_back("Style: " + style->name);
  return lines;
}

}  // namespace qlv::host
