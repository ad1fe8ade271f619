#pragma once
// Style selection (class "styleselect"). The system's layers draw the screen and take its
// players' presses; the class draws nothing of its own. Where nothing takes a Start (a build
// without the system's layer), Start sets "versus" with both sides joined and "single" with
// one. A style a scenario scripts for the next style selection replaces the one chosen as the
// screen is left forward. The screen's remote party reads the menu through the reader the
// system registers.

#include <functional>
#include <string>

#include "host/screens/screen.hpp"

namespace qlv::host {

class HostGameState;
class HostLog;
class Scripting;

class StyleSelectScreen : public HostScreen, public RemoteMenuScreen {
 public:
  // What the screen uses: every screen's parts and its own.
  struct Parts {
    HostScreen::Parts screen;
    HostGameState& game;
    Scripting& scripting;
    HostLog& log;
  };
  StyleSelectScreen(std::string name, Parts parts);
  void begin() override;
  // The system's layer watches the timer and chooses for the players.
  void timer_ran_out() override {}
  void press(PlayerNumber pn, const std::string& button) override;

  void SetRemoteMenuReader(std::function<std::string()> reader) override {
    reader_ = std::move(reader);
  }
  // What the remote party reads now; empty without a reader.
  std::string read_remote_menu() const { return reader_ ? reader_() : std::string(); }

 protected:
  bool draws_stand_in() const override { return false; }

 private:
  Parts parts_;
  // Sets a style by name, joining both sides for a two-player style.
  bool apply(const std::string& style);

  std::function<std::string()> reader_;
  bool scripted_ = false;
  Subscription ending_;
};

}  // namespace qlv::host
