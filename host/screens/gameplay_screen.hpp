#pragma once
// Gameplay: plays the current song on the host clock for its music length (divided by the music
// rate), records each joined player's stage (every tap W1 unless scripted), ends the stage and
// goes next. Back goes back; Start skips nothing. Children "PlayerP1"/"PlayerP2" stand for the
// joined players.

#include "host/screens/screen.hpp"

namespace qlv::host {

class GameplayScreen : public HostScreen {
 public:
  using HostScreen::HostScreen;
  void begin() override;
  void update(double dt) override;
  void press(PlayerNumber pn, const std::string& button) override;

 protected:
  std::string hint() const override { return "BACK: give up"; }
  std::vector<std::string> details() const override;
  void build(scene::Frame& content, double w, double h) override;

 private:
  void finish();

  scene::Actor* progress_ = nullptr;
  double length_ = 0;
  bool done_ = false;
};

}  // namespace qlv::host
