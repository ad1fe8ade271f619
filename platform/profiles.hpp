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

// The product's additions to the engine's profile service. Each is asked for (`Profiles::has`)
// before it is called: an engine without one leaves that part out.
enum class ProfileAddition {
  LoadProfileFromDir,
  MergeProfileDirInto,
  GetProfileDirSignature,
  ReloadLocalProfile,
};

// What a merge of two profile folders came to.
struct ProfileDirMerge {
  bool ok = false;
  // Why it failed: kUnreadableThere when the profile merged in doesn't read; any other word when
  // the profile merged into doesn't read or couldn't be written.
  std::string why;
};
namespace profile_merge {
inline constexpr const char* kUnreadableThere = "UnreadableThere";
inline constexpr const char* kUnreadableHere = "UnreadableHere";
inline constexpr const char* kUnwritable = "Unwritable";
inline constexpr const char* kUnsupported = "Unsupported";
}  // namespace profile_merge

// What a profile folder's signature says of it.
namespace profile_signature {
inline constexpr const char* kSigned = "Signed";  // as the game saved and signed it
inline constexpr const char* kNone = "None";      // it carries no signature
// Any other word names what is wrong with it ("Altered", "Unreadable").
}  // namespace profile_signature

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
  // Saves one side's profile now (its hook runs); false without a persistent profile or when it
  // could not be written.
  virtual bool save_player_profile(PlayerNumber pn) {
    (void)pn;
    return false;
  }
  // The hooks set last are called; when their handle goes, the ones before them again.
  [[nodiscard]] virtual Subscription set_hooks(ProfileHooks hooks) = 0;
  // The local profile the profile manager works on (the one its menu of actions is for);
  // nothing while it works on none.
  virtual std::optional<ProfileInfo> edit_local_profile() const { return std::nullopt; }

  // --- The product's additions (folders are the platform's: "/Save/...", ending in "/") ---
  virtual bool has(ProfileAddition addition) const {
    (void)addition;
    return false;
  }
  // From now on the side plays with the profile in that folder, under that shown name, and the
  // game saves it there; a folder without a profile gives a fresh one. False when it can't.
  virtual bool LoadProfileFromDir(PlayerNumber pn, const std::string& dir,
                                  const std::string& shown_name) {
    (void)pn, (void)dir, (void)shown_name;
    return false;
  }
  // Merges the profile in from_dir into the profile in dir, in place: the high scores of both
  // are joined, each count gains what from_dir's copy gained since base_dir (empty: no base, no
  // count is added), and dir's settings stay unless only from_dir's copy changed them (as
  // base_dir had them). Top-level entries named in leave_out (any case) are left alone.
  virtual ProfileDirMerge MergeProfileDirInto(const std::string& dir, const std::string& from_dir,
                                              const std::string& base_dir,
                                              const std::vector<std::string>& leave_out) {
    (void)dir, (void)from_dir, (void)base_dir, (void)leave_out;
    return {false, profile_merge::kUnsupported};
  }
  // profile_signature::kSigned, kNone, or a word naming what is wrong with the folder's profile.
  virtual std::string GetProfileDirSignature(const std::string& dir) const {
    (void)dir;
    return profile_signature::kNone;
  }
  // The engine reads that local profile's files again, so that it never saves its old copy over
  // what was brought into the folder. False when there is no such profile.
  virtual bool ReloadLocalProfile(const std::string& id) {
    (void)id;
    return false;
  }

  // --- Profile archives (a zip of a profile folder, as it travels to and from the service) ---
  // Zips the profile folder dir (its files and sub-folders) into the file `zip`, leaving out the
  // top-level entries named in leave_out (any case); written atomically. False when the folder
  // can't be read or the archive written.
  virtual bool ZipProfileDir(const std::string& dir, const std::string& zip,
                             const std::vector<std::string>& leave_out) {
    (void)dir, (void)zip, (void)leave_out;
    return false;
  }
  // Puts the profile in the archive `zip` (from outside: untrusted) in folder dir. The archive is
  // checked whole first: a member named with "..", an absolute name, a link, a name that is not
  // one of a profile's own files (or names an entry of `keep`), or more than the size cap
  // refuses it, and then nothing of dir is touched. Taken: every top-level entry of dir not named
  // in keep (any case) is removed (keep empty: dir is made afresh) and the archive's files are
  // written. False when refused or not written.
  virtual bool UnzipProfile(const std::string& zip, const std::string& dir,
                            const std::vector<std::string>& keep) {
    (void)zip, (void)dir, (void)keep;
    return false;
  }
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
