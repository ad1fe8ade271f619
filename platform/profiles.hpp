#pragma once
// Profiles: the local profiles kept in folders under the save folder, the machine profile, and
// the hooks the engine calls after loading and when saving a profile.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/players.hpp"
#include "platform/subscription.hpp"

namespace qlv {

// Called with the profile and its folder (a path ending in "/"); true when it did its part.
using ProfileHook = std::function<bool(const ProfileInfo& profile, const std::string& dir)>;

struct ProfileHooks {
  ProfileHook load;  // after the engine loaded a profile (`LoadProfileCustom`)
  ProfileHook save;  // as the engine saves a profile (`SaveProfileCustom`)
};

class Profiles {
 public:
  virtual ~Profiles() = default;
  // The local profiles, in the engine's order (position 1 first).
  virtual std::vector<ProfileInfo> local_profiles() const = 0;
  // The machine's own profile.
  virtual ProfileInfo machine_profile() const = 0;
  // Saves the machine profile (its hook runs); false when it could not be written.
  virtual bool save_machine_profile() = 0;
  // The hooks set last are called; when their handle goes, the ones before them again.
  [[nodiscard]] virtual Subscription set_hooks(ProfileHooks hooks) = 0;
};

// What the profile load and save screens offer: Continue loads (or saves) the joined players'
// profiles and goes on to the next screen.
class ProfileScreen {
 public:
  virtual ~ProfileScreen() = default;
  virtual void Continue() = 0;
};

}  // namespace qlv
