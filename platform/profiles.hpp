#pragma once
// Profiles: the local profiles kept in folders under the save folder, the machine profile, and
// the hooks the engine calls after loading and when saving a profile.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/players.hpp"
#include "platform/screen_abilities.hpp"
#include "platform/subscription.hpp"
#include "platform/value.hpp"

namespace qlv {

// Called with the profile and its folder (a path ending in "/"); true when it did its part.
using ProfileHook = std::function<bool(const ProfileInfo& profile, const std::string& dir)>;

struct ProfileHooks {
  ProfileHook load;  // after the engine loaded a profile (`LoadProfileCustom`)
  ProfileHook save;  // as the engine saves a profile (`SaveProfileCustom`)
};

// A local profile as a visit of profile selection shows it, its folder read once: the profile,
// the names in its folder (sorted) and the texts of the files of it that were asked for.
struct LocalProfileSummary {
  ProfileInfo profile;
  std::vector<std::string> entries;
  std::vector<std::optional<std::string>> files;  // one per name asked for; nothing: none read
};

class Profiles {
 public:
  virtual ~Profiles() = default;
  // The local profiles, in the engine's order (position 1 first).
  virtual std::vector<ProfileInfo> local_profiles() const = 0;
  // The same profiles in the same order, each with its folder's entries and the texts of the
  // files of its folder named in `files` (its settings file, say).
  virtual std::vector<LocalProfileSummary> local_profile_summaries(
      const std::vector<std::string>& files) const = 0;
  // The machine's own profile.
  virtual ProfileInfo machine_profile() const = 0;
  // Saves the machine profile (its hook runs); false when it could not be written.
  virtual bool save_machine_profile() = 0;
  // Saves every human player's profile (their hooks run); false when one could not be written.
  virtual bool save_player_profiles() { return false; }
  // The hooks set last are called; when their handle goes, the ones before them again.
  [[nodiscard]] virtual Subscription set_hooks(ProfileHooks hooks) = 0;
  // The local profile the profile manager works on (the one its menu of actions is for);
  // nothing while it works on none.
  virtual std::optional<ProfileInfo> edit_local_profile() const { return std::nullopt; }
};

// What the profile load and save screens offer: Continue loads (or saves) the joined players'
// profiles and goes on to the next screen.
class ProfileScreen {
 public:
  virtual ~ProfileScreen() = default;
  virtual void Continue() = 0;
};
QLV_SCREEN_ABILITY(ProfileScreen, Profile);

// The engine's profile codes a profile-selection screen takes for a side.
namespace ProfileCode {
inline constexpr int Card = 0;     // the profile on the memory card in the side's slot
inline constexpr int Join = -1;    // joins the side (the engine plays the theme's start sound)
inline constexpr int Unjoin = -2;  // unjoins the side, unlocks and unmounts its memory card
inline constexpr int None = -3;    // plays without a profile, neither a card's nor a local one
}  // namespace ProfileCode

// The engine's profile-selection screen. A code of 1 or more names the local profile at that
// position of `Profiles::local_profiles()` (1 is the first). Its menu timer is the engine's
// (platform/menu_timer.hpp); running out does nothing by itself here.
class ProfileSelection {
 public:
  virtual ~ProfileSelection() = default;
  // The join and unjoin codes take effect at once; the others are kept for the finish.
  virtual void SetProfileIndex(PlayerNumber pn, int code) = 0;
  // Each joined side takes the profile its last code names, and the screen is left.
  virtual void Finish() = 0;
  // Back to the previous screen.
  virtual void Cancel() = 0;
  // Plays a command on the whole screen: every tree of it ("Off", "Update" {player}).
  virtual void PlayCommandOnScreen(const std::string& command, const Value& params) = 0;
};
QLV_SCREEN_ABILITY(ProfileSelection, ProfileSelection);

}  // namespace qlv
