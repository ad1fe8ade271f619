/*
 * Loads or saves the players' profiles once, then moves to the next screen, whether Start, the
 * elapsed time or an outside Continue call asks first.
 */
#include "host/screens/profile_screen.hpp"

#include "host/clock.hpp"
#include "host/files/profiles.hpp"
#include "host/log.hpp"
#include "host/screen_manager.hpp"

namespace qlv::host {

HostProfileScreen::HostProfileScreen(std::string name, Parts parts, Kind kind)
    : HostScreen(std::move(name), parts.screen), parts_(parts), kind_(kind) {
  offer<ProfileScreen>(*this);
}

void HostProfileScreen::Continue() {
  if (continued_) return;
  // Set before the work, so a call that arrives during it returns at once.
  continued_ = true;
  if (kind_ == Kind::Load)
    parts_.profiles.load_players();
  else if (!parts_.profiles.save_players())
    parts_.log.error("A player's profile could not be saved on " + screen_name());
  manager_.go_next();
}

void HostProfileScreen::update(double dt) {
  HostScreen::update(dt);
  const Value after = manager_.metric(screen_name(), "ContinueAfter");
  const double seconds = after.is_number() ? after.as_number() : 0.5;
  if (!continued_ && elapsed() >= seconds) Continue();
}

void HostProfileScreen::press(PlayerNumber, const std::string& button) {
  if (button == "Start") Continue();
}

}  // namespace qlv::host
