#pragma once
// PRESS START, the title menu and the arcade join screen: a Start from a side that has not
// joined joins it first (paying in pay mode; without the coins nothing happens).

#include "host/screens/screen.hpp"

namespace qlv::host {

class HostGameState;

class JoinScreen : public HostScreen {
 public:
  // What the screen uses: every screen's parts and its own.
  struct Parts {
    HostScreen::Parts screen;
    HostGameState& game;
  };
  JoinScreen(std::string name, Parts parts);
  void press(PlayerNumber pn, const std::string& button) override;

 protected:
  std::string hint() const override { return "Press START"; }
  std::vector<std::string> details() const override;

 private:
  Parts parts_;
};

// "Joined: P1, P2", or that nobody has joined yet; in pay mode the coins in as well.
std::vector<std::string> JoinedPlayersLines(HostGameState& game);

}  // namespace qlv::host
