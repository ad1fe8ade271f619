#pragma once
// The profile load and save screens: Continue loads (class "profileload") or saves (class
// "profilesave") the human players' profiles, running the system's hooks, and goes on to the
// next screen. Start asks for Continue too; a screen nobody continues does so by itself after
// its "ContinueAfter" seconds (0.5 when not configured). A second Continue does nothing.

#include <string>

#include "host/screens/screen.hpp"
#include "platform/profiles.hpp"

namespace qlv::host {

class HostLog;
class HostProfiles;

class HostProfileScreen : public HostScreen, public ProfileScreen {
 public:
  enum class Kind { Load, Save };
  // What the screen uses: every screen's parts and its own.
  struct Parts {
    HostScreen::Parts screen;
    HostProfiles& profiles;
    HostLog& log;
  };
  HostProfileScreen(std::string name, Parts parts, Kind kind);
  void Continue() override;
  void update(double dt) override;
  void press(PlayerNumber pn, const std::string& button) override;
  bool continued() const { return continued_; }

 protected:
  std::string hint() const override { return "Goes on by itself · START: next"; }

 private:
  Parts parts_;
  Kind kind_;
  bool continued_ = false;
};

}  // namespace qlv::host
