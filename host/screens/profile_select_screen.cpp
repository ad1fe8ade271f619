/*
 * Collects a profile code for each side and applies the codes together in Finish, while join and
 * unjoin take effect at once. Finish and Cancel share one flag, so whichever comes first decides
 * how the screen ends and later calls of either do nothing.
 */
#include "host/screens/profile_select_screen.hpp"

#include <vector>

#include "host/files/preferences.hpp"
#include "host/files/profiles.hpp"
#include "host/game_state.hpp"
#include "host/log.hpp"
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

ProfileSelectScreen::ProfileSelectScreen(std::string name, Parts parts)
    : HostScreen(std::move(name), parts.screen), parts_(parts) {
  offer<ProfileSelection>(*this);
}

void ProfileSelectScreen::SetProfileIndex(PlayerNumber pn, int code) {
  HostGameState& game = parts_.game;
  // Joining leaves the side's earlier code as it was, while unjoining below clears it, so a side
  // that rejoins does not pick up its old choice.
  if (code == ProfileCode::Join) {
    game.join_player(pn);
    messages_.broadcast("PlayerJoined", PlayerParams(pn));
    return;
  }
  if (code == ProfileCode::Unjoin) {
    codes_[Index(pn)].reset();
    game.unjoin_player(pn);
    messages_.broadcast("PlayerUnjoined", PlayerParams(pn));
    return;
  }
  // Nothing is looked up yet: a later code replaces this one, and Finish checks the position.
  codes_[Index(pn)] = code;
}

void ProfileSelectScreen::Finish() {
  if (finished_) return;
  finished_ = true;
  HostGameState& game = parts_.game;
  HostProfiles& profiles = parts_.profiles;
  const std::vector<ProfileInfo> local = profiles.local_profiles();
  for (PlayerNumber pn : kPlayers) {
    if (!game.is_side_joined(pn)) continue;
    const int code = codes_[Index(pn)].value_or(ProfileCode::None);
    std::optional<ProfileInfo> chosen;
    // Codes count from 1 and the list from 0: with three local profiles, code 3 takes local[2],
    // and code 4 is warned of and leaves the side without a profile.
    if (code >= 1 && code <= static_cast<int>(local.size())) {
      chosen = local[static_cast<std::size_t>(code - 1)];
      game.prefs().set(DefaultProfilePref(pn), Value(chosen->id));
    } else if (code >= 1) {
      parts_.log.warn("Profile selection: no local profile at position " + std::to_string(code) +
                      "; " + std::string(ShortName(pn)) + " plays without one");
    }
    // Runs for a joined side even when nothing was chosen, passing the empty choice on. It must
    // come before load_players below, which puts the choices in force.
    profiles.choose(pn, std::move(chosen));
  }
  // Laid over a screen (song selection's profile switch) no profile-load screen follows: the
  // profiles are in force at once, and the screen beneath hears of each.
  if (manager_.top_is_laid()) {
    profiles.load_players();
    for (PlayerNumber pn : kPlayers)
      if (game.is_human_player(pn)) messages_.broadcast("PlayerProfileSet", PlayerParams(pn));
  }
  manager_.go_next();
}

void ProfileSelectScreen::Cancel() {
  if (finished_) return;
  finished_ = true;
  manager_.go_back();
}

void ProfileSelectScreen::PlayCommandOnScreen(const std::string& command, const Value& params) {
  // Without a root frame the command is dropped.
  if (scene::Frame* frame = root()) frame->playcommand(scene::CommandName(command), params);
}

}  // namespace qlv::host
