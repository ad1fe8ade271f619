/*
 * Moves on to the next screen when either player presses Start or Back.
 */
#include "host/screens/results_screen.hpp"

#include "host/screen_manager.hpp"

namespace qlv::host {

void ResultsScreen::press(PlayerNumber, const std::string& button) {
  if (button == "Start" || button == "Back") manager_.go_next();
}

}  // namespace qlv::host
