#pragma once
// Style selection: Start sets the scripted style, else "versus" with both sides joined and
// "single" with one, and joins both sides for a two-player style.

#include "host/screens/screen.hpp"

namespace qlv::host {

class StyleSelectScreen : public HostScreen {
 public:
  using HostScreen::HostScreen;
  void press(PlayerNumber pn, const std::string& button) override;

 protected:
  std::string hint() const override { return "START: choose the style"; }
  std::vector<std::string> details() const override;
};

}  // namespace qlv::host
