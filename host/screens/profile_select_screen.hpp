#pragma once
// The engine's profile-selection screen (class "profileselect"): the system's layers draw it
// and take its input; the class keeps each side's profile code and, on Finish, gives every
// joined side the profile its last code names: the local profile at that position (which then
// becomes the side's default local profile, preference "DefaultLocalProfileIDP1" or "...P2"),
// the memory card's (none here: a guest) or no profile. The join and unjoin codes act at once.
// The menu timer counts down the screen's "TimerSeconds" while the preference "MenuTimer" is
// on; the system looks at it and decides what its end means. The buttons do nothing by
// themselves.

#include <array>
#include <optional>
#include <string>

#include "host/screens/screen.hpp"
#include "platform/profiles.hpp"

namespace qlv::host {

class ProfileSelectScreen : public HostScreen, public ProfileSelection {
 public:
  using HostScreen::HostScreen;

  void SetProfileIndex(PlayerNumber pn, int code) override;
  void Finish() override;
  void Cancel() override;
  std::optional<double> MenuTimerSeconds() const override;
  void PlayCommandOnScreen(const std::string& command, const Value& params) override;

  void update(double dt) override;
  void press(PlayerNumber, const std::string&) override {}
  // The side's last code; nothing before one was set.
  std::optional<int> code(PlayerNumber pn) const { return codes_[Index(pn)]; }
  bool finished() const { return finished_; }

 protected:
  bool draws_stand_in() const override { return false; }
  void build(scene::Frame& content, double w, double h) override;

 private:
  static std::size_t Index(PlayerNumber pn) { return static_cast<std::size_t>(pn); }

  std::array<std::optional<int>, 2> codes_{};
  bool finished_ = false;
  scene::Text* timer_ = nullptr;
  int shown_seconds_ = -1;
};

}  // namespace qlv::host
