#pragma once
// The credit roll (class "credits"): the theme's lines (language section of the screen's name,
// keys Line1, Line2, ... up to the first missing one) scroll up from the bottom of the screen,
// one line every half second after a lead-in, and run out after the last. The roll itself never
// ends the screen: Start goes on when "StartEndsScreen" is not false, Back goes back, and the
// menu timer or what the system lays over it does the rest.

#include <string>
#include <vector>

#include "host/screens/screen.hpp"
#include "platform/credit_roll.hpp"

namespace qlv::host {

class HostThemeResources;

class CreditsScreen : public HostScreen, public CreditRoll {
 public:
  struct Parts {
    HostScreen::Parts screen;
    const HostThemeResources& theme;
  };
  CreditsScreen(std::string name, Parts parts);

  void press(PlayerNumber pn, const std::string& button) override;
  int line_count() const override { return static_cast<int>(lines_.size()); }
  void fade_out(double seconds) override;

 protected:
  bool draws_stand_in() const override { return false; }
  void build(scene::Frame& content, double w, double h) override;

 private:
  std::vector<std::string> lines_;
  scene::Frame* roll_ = nullptr;
};

}  // namespace qlv::host
