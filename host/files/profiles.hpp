#pragma once
// The host's profiles: local profiles in real folders under the save folder
// ("/Save/LocalProfiles/<8 digits>/", the display name in its "Editable.ini"), the machine
// profile ("/Save/MachineProfile/"), the profile each side plays with, and the engine's calls
// of the system's load and save hooks. The local profiles are listed by id, or in the order the
// operator moved them to (kept in "/Save/LocalProfileOrder.ini").

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/files/ini.hpp"
#include "host/files/profile_merge.hpp"
#include "host/listener_list.hpp"
#include "platform/profiles.hpp"

namespace qlv::host {

class HostFileSystem;
class HostGameState;
class HostHighScores;
class HostLog;

// A display name as it is kept, written and compared: without blanks and tabs at either end,
// as the settings reader reads it back, so the same name always finds the same profile.
std::string NormalisedDisplayName(std::string_view name);

// A profile folder's settings and stats as the host reads them, from the texts of its
// "Editable.ini" and "Stats.ini" (nothing: the folder has no such file); a value that does not
// read as its kind reads as unset. The folder and id are left for the caller.
ProfileInfo ProfileFromFiles(const std::optional<std::string>& editable,
                             const std::optional<std::string>& stats);

// The stats file's text (empty: there is none) with one more song played, and the count it
// then holds; the count stops at 999999999, the most it is read back as. Nothing when the text
// does not read back, so that the file is left as it is.
struct SongPlayedStats {
  std::string text;
  int songs = 0;
};
std::optional<SongPlayedStats> StatsWithSongPlayed(std::string_view stats);

// The ids the local profiles' order file lists (its text), in order, each once; nothing when
// the text does not read back.
std::optional<std::vector<std::string>> ReadProfileOrder(std::string_view text);

class HostProfiles : public Profiles {
 public:
  static constexpr const char* kMachineProfileDir = "/Save/MachineProfile/";
  // The most each saved file may hold, read whole: a profile's settings ("Editable.ini") are a
  // few lines, its stats ("Stats.ini") and the system's own files in its folder more, the
  // local profiles' order file the ids of many thousands.
  static constexpr std::size_t kSettingsFileLimit = std::size_t{64} << 10;
  static constexpr std::size_t kStatsFileLimit = std::size_t{16} << 20;
  static constexpr std::size_t kOtherFileLimit = std::size_t{1} << 20;
  static constexpr std::size_t kOrderFileLimit = std::size_t{1} << 20;

  HostProfiles(HostFileSystem& files, HostGameState& game, HostLog& log);

  std::vector<ProfileInfo> local_profiles() const override;
  std::vector<LocalProfileSummary> local_profile_summaries(
      const std::vector<std::string>& files) const override;
  ProfileInfo machine_profile() const override;
  bool save_machine_profile() override;
  bool save_player_profiles() override { return save_players(); }
  bool save_player_profile(PlayerNumber pn) override { return save_player(pn); }
  [[nodiscard]] Subscription set_hooks(ProfileHooks hooks) override;

  // The profile in a folder of the file system ("/Sticks/1/Profile/"), read the checked way,
  // as every local profile's files are; nothing when there is no such folder.
  std::optional<ProfileInfo> read_profile(const std::string& dir) const;
  // The local profile of that display name (normalised), made when there is none; nothing when
  // the name cannot be a display name (empty, a line break) or the folder cannot be written.
  std::optional<ProfileInfo> find_or_create(const std::string& display_name);
  // A new local profile of that display name, beside any other of the same name.
  std::optional<ProfileInfo> create(const std::string& display_name);
  // The local profile of that id (its folder's name); nothing when there is none.
  std::optional<ProfileInfo> local_profile(const std::string& id) const;
  // Gives a local profile another display name (normalised), written in its "Editable.ini"
  // with the file's other lines kept; nothing when the name cannot be a display name, there is
  // no such profile, or its file cannot be read back (it is then left as it is) or written.
  std::optional<ProfileInfo> rename(const std::string& id, const std::string& display_name);
  // Sets one entry of a local profile's settings ([Editable] of its "Editable.ini"), every
  // other byte of the file kept; the profile as it then reads. Nothing when there is no such
  // profile, the key or value would not read back as given (a line break, blanks at either
  // end), or the file cannot be read back (it is then reported and left as it is) or written.
  std::optional<ProfileInfo> set_editable(const std::string& id, const std::string& key,
                                          const std::string& value,
                                          const char* what = "its settings are");
  // Removes a local profile's folder with everything in it; false when there is no such
  // profile or it could not be removed.
  bool remove(const std::string& id);
  // Moves a local profile `by` places in the local profiles' order (-1: one up, toward the
  // first), keeping the order from then on in "/Save/LocalProfileOrder.ini"; false when there
  // is no such profile, it would move past either end, or the order file cannot be read back
  // (it is then reported and left as it is) or written.
  bool move(const std::string& id, int by);
  std::optional<ProfileInfo> edit_local_profile() const override;

  // The product's additions: a side plays a profile from any folder of the save folder; two
  // copies of a profile merge (profile_merge.hpp); a folder the game signs ("Signature.txt"
  // over its settings and stats, written at each save once the folder has one or was loaded
  // from its folder) tells whether it is as the game saved it; a profile's archive holds its
  // own files only, and one from outside is checked whole before anything of it is written.
  static constexpr std::size_t kMostArchiveBytes = std::size_t{32} << 20;
  static constexpr std::size_t kMostArchiveEntries = 64;
  bool has(ProfileAddition addition) const override;
  bool LoadProfileFromDir(PlayerNumber pn, const std::string& dir,
                          const std::string& shown_name) override;
  ProfileDirMerge MergeProfileDirInto(const std::string& dir, const std::string& from_dir,
                                      const std::string& base_dir,
                                      const std::vector<std::string>& leave_out) override;
  std::string GetProfileDirSignature(const std::string& dir) const override;
  bool ReloadLocalProfile(const std::string& id) override;
  bool ZipProfileDir(const std::string& dir, const std::string& zip,
                     const std::vector<std::string>& leave_out) override;
  bool UnzipProfile(const std::string& zip, const std::string& dir,
                    const std::vector<std::string>& keep) override;
  // Where the high scores are kept, so that a folder whose files were brought is read again.
  void keep_scores(HostHighScores* scores) { scores_ = scores; }

  // The profile manager works on the local profile of that id from now (nothing: on none).
  void set_edit_local_profile(std::optional<std::string> id) { edited_ = std::move(id); }

  // The local profile a side plays with from its next profile load; nothing: a guest.
  void choose(PlayerNumber pn, std::optional<ProfileInfo> profile);
  const std::optional<ProfileInfo>& chosen(PlayerNumber pn) const;

  // The profile load: each human side takes its chosen profile (or plays as a guest), and the
  // load hook runs for every profile loaded. A side that took a profile from its folder
  // (LoadProfileFromDir) since its choice keeps that profile, loaded once.
  void load_players();
  // The profile save: a local profile's last used high-score name is kept in its
  // "Editable.ini", then the save hook runs for the profile of every human side that has one;
  // false when a hook reported a failure or the file could not be written.
  bool save_players();
  // A song finished: each human side's local profile has played one more, saved at once in
  // its stats file ("Stats.ini", [General] TotalSongsPlayed, the file's other lines kept). The
  // count stops at 999999999, the most it is read back as. A stats file that cannot be read
  // back is reported and left as it is.
  void count_song_played();
  // Saves one side's profile: its workout settings into the profile's "Editable.ini" (keys
  // WeightPounds, GoalType, GoalCalories, GoalSeconds of [Editable], the file's other lines
  // kept; a file that cannot be read back is reported and left as it is), then the save hook.
  // false without a persistent profile or when either fails.
  bool save_player(PlayerNumber pn);

 private:
  bool run(const ProfileInfo& profile, bool load);
  // A profile folder's own files as read (the checked way, each within its cap).
  ProfileFiles read_own_files(const std::string& dir) const;
  // Signs the folder afresh when it is signed or was loaded from its folder.
  void sign(const std::string& dir);
  // A folder's files were brought from elsewhere: every side playing it reads them again (its
  // load hook runs again), and so do the high scores.
  void reread(const std::string& dir);
  // The profiles loaded from their folders (LoadProfileFromDir) save as local profiles do.
  bool saves_own_files(const ProfileInfo& profile) const;
  // A file of a profile folder read whole as every saved file is, at most the cap of its name;
  // one that is there but refused is reported and reads as none.
  std::optional<std::string> read_profile_file(const std::string& path,
                                               std::string_view name) const;
  void report_refused(const std::string& path, const std::string& why) const;
  // The local profiles in order; with `files`, each folder listed and those files read too.
  std::vector<LocalProfileSummary> read_local_profiles(const std::vector<std::string>* files) const;
  // Writes the profile's "Editable.ini" (its other lines kept): the last used high-score name,
  // and with the workout its workout settings; only the name's key when it changed, and nothing
  // without a change. A file that cannot be read back is reported and left as it is.
  bool save_editable(const ProfileInfo& profile, bool with_workout);
  // The profile's "Editable.ini" as it stands (empty when there is none); nothing, reported,
  // when it cannot be read back, so that it is left as it is.
  std::optional<IniDocument> read_editable(const ProfileInfo& profile, const char* what) const;
  // The text of the profile's "Editable.ini" (empty when there is none); nothing, reported,
  // when it cannot be read back.
  std::optional<std::string> editable_text(const ProfileInfo& profile, const char* what) const;
  // The ids the order file lists, in order (none without the file); nothing when it cannot be
  // read back, and `why` then says why.
  std::optional<std::vector<std::string>> stored_order(std::string* why = nullptr) const;
  // Keeps that order in the order file, its other lines kept.
  bool write_order(const std::vector<std::string>& ids);

  HostFileSystem& files_;
  HostGameState& game_;
  HostLog& log_;
  std::array<std::optional<ProfileInfo>, 2> chosen_;
  std::array<std::optional<std::string>, 2> from_folder_;  // per side, since its choice
  std::optional<std::string> edited_;                      // the profile manager's profile, by id
  ListenerList<ProfileHooks> hooks_;                       // the last one set is called
  HostHighScores* scores_ = nullptr;
  std::vector<std::string> loaded_dirs_;  // folders loaded with LoadProfileFromDir
};

}  // namespace qlv::host
