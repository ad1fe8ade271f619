#pragma once
// PRESS START, the title menu and the arcade join screen: a Start from a side that has not
// joined joins it first (paying in pay mode; without the coins nothing happens).

#include "host/screens/screen.hpp"

namespace qlv::host {

class JoinScreen : public HostScreen {
 public:
  using HostScreen::HostScreen;
  void press(PlayerNumber pn, const std::string& button) override;
};

}  // namespace qlv::host
