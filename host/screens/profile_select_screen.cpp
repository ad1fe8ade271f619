#include "host/screens/profile_select_screen.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/game_state.hpp"
#include "host/log.hpp"
#include "host/preferences.hpp"
#include "host/profiles.hpp"
#include "host/screen_manager.hpp"
#include "platform/messages.hpp"

namespace qlv::host {

namespace {

std::string DefaultProfilePref(PlayerNumber pn) {
  return "DefaultLocalProfileID" + std::string(ShortName(pn));
}

Value PlayerParams(PlayerNumber pn) {
  Value params = Value::table(true);
  params.as_table().set("Player", EngineName(pn));
  return params;
}

}  // namespace

void ProfileSelectScreen::SetProfileIndex(PlayerNumber pn, int code) {
  HostGameState& game = manager_.game();
  if (code == ProfileCode::Join) {
    game.join_player(pn);
    manager_.messages().broadcast("PlayerJoined", PlayerParams(pn));
    return;
  }
  if (code == ProfileCode::Unjoin) {
    codes_[Index(pn)].reset();
    game.unjoin_player(pn);
    manager_.messages().broadcast("PlayerUnjoined", PlayerParams(pn));
    return;
  }
  codes_[Index(pn)] = code;
}

void ProfileSelectScreen::Finish() {
  if (finished_) return;
  finished_ = true;
  HostGameState& game = manager_.game();
  HostProfiles* profiles = manager_.profiles();
  const std::vector<ProfileInfo> local =
      profiles ? profiles->local_profiles() : std::vector<ProfileInfo>{};
  for (PlayerNumber pn : kPlayers) {
    if (!game.is_side_joined(pn) || !profiles) continue;
    const int code = codes_[Index(pn)].value_or(ProfileCode::None);
    std::optional<ProfileInfo> chosen;
    if (code >= 1 && code <= static_cast<int>(local.size())) {
      chosen = local[static_cast<std::size_t>(code - 1)];
      game.prefs().set(DefaultProfilePref(pn), Value(chosen->id));
    } else if (code >= 1) {
      manager_.log().warn("Profile selection: no local profile at position " +
                          std::to_string(code) + "; " + std::string(ShortName(pn)) +
                          " plays without one");
    }
    profiles->choose(pn, std::move(chosen));
  }
  manager_.go_next();
}

void ProfileSelectScreen::Cancel() {
  if (finished_) return;
  finished_ = true;
  manager_.go_back();
}

std::optional<double> ProfileSelectScreen::MenuTimerSeconds() const {
  const Value on = manager_.game().prefs().get("MenuTimer");
  const Value seconds = manager_.metric(screen_name(), "TimerSeconds");
  if (!on.truthy() || !seconds.is_number() || seconds.as_number() <= 0) return std::nullopt;
  return std::max(0.0, seconds.as_number() - elapsed());
}

void ProfileSelectScreen::PlayCommandOnScreen(const std::string& command, const Value& params) {
  if (scene::Frame* frame = root()) frame->playcommand(scene::CommandName(command), params);
}

void ProfileSelectScreen::build(scene::Frame& content, double w, double) {
  timer_ = &content.add(scene::Text::make("Common Normal")
                            .name("MenuTimer")
                            .xy(w - 40, 20)
                            .zoom(0.9)
                            .diffuse(Color{0.93, 0.96, 1, 1}));
}

void ProfileSelectScreen::update(double dt) {
  HostScreen::update(dt);
  if (!timer_) return;
  const std::optional<double> left = MenuTimerSeconds();
  const int shown = left ? static_cast<int>(std::ceil(*left)) : -1;
  if (shown == shown_seconds_) return;
  shown_seconds_ = shown;
  timer_->settext(left ? std::to_string(shown) : std::string());
}

}  // namespace qlv::host
