#pragma once
// The screens of the attract loop (class "attract"): a machine left alone outside home coin
// mode turns through them, each going on to its "NextScreen" after its "AutoNext" seconds. Each
// ends the last game as it begins (nobody joined, no profiles, style or song).
// Start, or a coin that makes a credit, leaves the loop for the configured "StartScreen" (the
// join screen): in pay mode Start is taken only while the coins in pay for a player; in free
// mode every Start is taken. Back does nothing. The class "rainbow" is the same screen drawing
// bands whose colours flow through the spectrum across it.

#include "host/screens/screen.hpp"

namespace qlv::host {

class HostGameState;

class AttractScreen : public HostScreen {
 public:
  // What the screen uses: every screen's parts and its own.
  struct Parts {
    HostScreen::Parts screen;
    HostGameState& game;
  };
  AttractScreen(std::string name, Parts parts);
  void begin() override;
  void update(double dt) override;
  void press(PlayerNumber pn, const std::string& button) override;

 protected:
  bool draws_stand_in() const override { return false; }

 private:
  Parts parts_;
  // Whether the coins in pay for a player to join now (always outside pay mode).
  bool credit_in() const;
  void leave_for_start();

  int coins_seen_ = 0;
};

class RainbowScreen : public AttractScreen {
 public:
  using AttractScreen::AttractScreen;

 protected:
  void build(scene::Frame& content, double w, double h) override;
};

}  // namespace qlv::host
