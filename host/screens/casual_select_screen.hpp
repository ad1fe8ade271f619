#pragma once
// The casual song selection's screen: its overlay layer draws and does everything, so the class
// draws nothing, goes nowhere on Start or Back and leaves the menu timer to the layer. It
// reports the screen's codes ("CodeNames", each "Code<Name>" a comma-separated list) as "Code"
// {Name, PlayerNumber}, whether or not the layer takes input: a list of buttons pressed in turn
// (a pattern), or one entry of buttons joined by "+" (a chord), entered when the last of them
// is pressed within three frames of the others.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "host/codes.hpp"
#include "host/screens/screen.hpp"

namespace qlv::host {

class CasualSelectScreen : public HostScreen {
 public:
  CasualSelectScreen(std::string name, Parts parts);
  void press(PlayerNumber pn, const std::string& button) override;
  void timer_ran_out() override {}

 protected:
  bool draws_stand_in() const override { return false; }

 private:
  void report(PlayerNumber pn, const std::string& code);

  CodeSequences patterns_;
  std::vector<std::pair<std::string, std::vector<std::string>>> chords_;
  // When each player last pressed each button, in seconds on the screen.
  std::array<std::map<std::string, double>, 2> pressed_at_;
};

}  // namespace qlv::host
