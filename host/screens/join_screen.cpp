/*
 * Joins a side on its Start before the press goes on to the plain screen's handling, and words the
 * lines that tell who has joined.
 */
#include "host/screens/join_screen.hpp"

#include "host/game_state.hpp"
#include "host/screen_manager.hpp"

namespace qlv::host {

JoinScreen::JoinScreen(std::string name, Parts parts)
    : HostScreen(std::move(name), parts.screen), parts_(parts) {}

void JoinScreen::press(PlayerNumber pn, const std::string& button) {
  HostGameState& game = parts_.game;
  // The tests run left to right, so a join is tried only for a Start from an unjoined side. A
  // failed join swallows the press; other buttons pass on.
  if (button == "Start" && !game.is_side_joined(pn) && !game.try_join(pn)) return;
  HostScreen::press(pn, button);
}

std::vector<std::string> JoinScreen::details() const {
  return JoinedPlayersLines(parts_.game);
}

std::vector<std::string> JoinedPlayersLines(HostGameState& game) {
  std::string joined;
  for (PlayerNumber pn : kPlayers)
    if (game.is_side_joined(pn))
      joined += (joined.empty() ? "" : ", ") + std::string(ShortName(pn));
  std::vector<std::string> lines{joined.empty() ? "Nobody has joined yet" : "Joined: " + joined};
  // Coins are listed in pay mode only.
  if (game.coin_mode() == CoinMode::Pay) lines.push_back("Coins: " + std::to_string(game.coins()));
  return lines;
}

}  // namespace qlv::host
