#pragma once
// The engine's results screen: the stage's statistics stand in the game state (graded, with
// the places the scores took in the high-score lists) as the gameplay screen leaves them, and
// the system's layers draw everything shown. Start goes on (Back too, as the results have no
// screen to go back to); the screen's menu timer, when configured, goes on by itself.

#include "host/screens/menu_screen.hpp"

namespace qlv::host {

class ResultsScreen : public MenuScreen {
 public:
  using MenuScreen::MenuScreen;
  void press(PlayerNumber pn, const std::string& button) override;
};

}  // namespace qlv::host
