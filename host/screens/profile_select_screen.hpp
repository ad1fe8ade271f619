#pragma once
// The engine's profile-selection screen (class "profileselect"): the system's layers draw it
// and take its input; the class keeps each side's profile code and, on Finish, gives every
// joined side the profile its last code names: the local profile at that position (which then
// becomes the side's default local profile, preference "DefaultLocalProfileIDP1" or "...P2"),
// the memory card's (none here: a guest) or no profile. Laid over another screen, it loads them
// at once and broadcasts "PlayerProfileSet" {Player} for each, since no profile-load screen
// comes after it. The join and unjoin codes act at once.
// The menu timer running out does nothing by itself: the system looks at the timer and decides
// what its end means. The buttons do nothing by themselves either.

#include <array>
#include <optional>
#include <string>

#include "host/screens/screen.hpp"
#include "platform/profiles.hpp"

namespace qlv::host {

class HostGameState;
class HostLog;
class HostProfiles;

class ProfileSelectScreen : public HostScreen, public ProfileSelection {
 public:
  // What the screen uses: every screen's parts and its own.
  struct Parts {
    HostScreen::Parts screen;
    HostGameState& game;
    HostProfiles& profiles;
    HostLog& log;
  };
  ProfileSelectScreen(std::string name, Parts parts);

  void SetProfileIndex(PlayerNumber pn, int code) override;
  void Finish() override;
  void Cancel() override;
  void PlayCommandOnScreen(const std::string& command, const Value& params) override;

  void press(PlayerNumber, const std::string&) override {}
  void timer_ran_out() override {}
  // The side's last code; nothing before one was set.
  std::optional<int> code(PlayerNumber pn) const { return codes_[Index(pn)]; }
  bool finished() const { return finished_; }

 protected:
  bool draws_stand_in() const override { return false; }

 private:
  Parts parts_;
  static std::size_t Index(PlayerNumber pn) { return static_cast<std::size_t>(pn); }

  std::array<std::optional<int>, 2> codes_{};
  bool finished_ = false;
};

}  // namespace qlv::host
