#include "host/screens/join_screen.hpp"

#include "host/game_state.hpp"
#include "host/screen_manager.hpp"

namespace qlv::host {

void JoinScreen::press(PlayerNumber pn, const std::string& button) {
  HostGameState& game = manager_.game();
  if (button == "Start" && !game.is_side_joined(pn) && !game.try_join(pn)) return;
  HostScreen::press(pn, button);
}

}  // namespace qlv::host
