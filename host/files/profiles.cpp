/*
 * Lists, makes, edits, removes, merges and archives player profiles, each a folder of small files,
 * and keeps track of which one each player uses. Reads go through size limits, and a refused file
 * is logged and treated as absent. choose only notes a profile; load_players gives it to the game
 * state and runs the load hook, and the save methods write, run the save hook and then sign.
 * Folders taken by LoadProfileFromDir are remembered in loaded_dirs_, which decides who gets
 * settings saved, songs counted and a signature. Edits of settings and stats first read the file
 * and stop when it does not parse.
 */
#include "host/files/profiles.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "host/files/file_system.hpp"
#include "host/files/ini.hpp"
#include "host/game_state.hpp"
#include "host/log.hpp"
#include "host/songs/high_scores.hpp"
#include "host/songs/zip_archive.hpp"
#include "host/text/text_util.hpp"
#include "platform/high_scores.hpp"
#include "platform/value.hpp"

namespace qlv::host {

namespace {

// saves_own_files and reread test for this as a path prefix, so the closing slash matters: it
// keeps a sibling folder with a longer name from matching.
constexpr const char* kLocalProfiles = "/Save/LocalProfiles/";
// The order of the local profiles where the operator changed it: [LocalProfiles] Order, their
// ids separated by commas, the first first. Profiles it does not list come after those it does,
// by id, so a save folder without it lists its profiles by id.
constexpr const char* kOrderFile = "/Save/LocalProfileOrder.ini";
constexpr const char* kOrderSection = "LocalProfiles";
constexpr const char* kOrderKey = "Order";

// Eight digits and nothing else, so an id from a caller can serve as a folder name, and std::stoi
// cannot overflow on it.
bool IsProfileId(const std::string& name) {
  if (name.size() != 8) return false;
  for (char c : name)
    if (c < '0' || c > '9') return false;
  return true;
}

// The ids listed are eight digits: a new one never goes past them.
constexpr int kLastProfileId = 99999999;

// A profile's own unique code, made once as the profile is made: 16 hexadecimal digits of a
// hash of its folder and name (deterministic, as the host is).
std::string MakeGuid(const std::string& id, const std::string& display_name) {
  std::uint64_t h = 1469598103934665603ull;
  for (char c : id + "/" + display_name) {
    // The cast keeps a byte above 127 from being sign-extended into the upper bits of the hash.
    // The multiplication wraps at 64 bits, which is well defined for an unsigned type.
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  // Sixteen digits and the closing null.
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

// Null tells a missing entry from an empty one, which StatsWithSongPlayed relies on; IniText turns
// both into empty text. The pointer leads into `ini` and lasts no longer than that entry does.
const std::string* IniEntry(const RawIniSections& ini, const char* section, const char* key) {
  auto s = ini.find(section);
  if (s == ini.end()) return nullptr;
  auto k = s->second.find(key);
  return k == s->second.end() ? nullptr : &k->second;
}

std::string IniText(const RawIniSections& ini, const char* section, const char* key) {
  const std::string* text = IniEntry(ini, section, key);
  return text ? *text : std::string();
}

constexpr const char* kStats = "Stats.ini";

// The most a file of a profile folder may hold, by its name.
std::size_t ProfileFileLimit(std::string_view name) {
  // The choice goes by the bare file name, so callers pass the name beside the full path.
  if (name == "Editable.ini") return HostProfiles::kSettingsFileLimit;
  if (name == kStats) return HostProfiles::kStatsFileLimit;
  if (name == kProfileScoresFile) return HostHighScores::kFileLimit;
  return HostProfiles::kOtherFileLimit;
}

// The largest count of songs kept: the count stops there, so it never grows past what it is
// read back as (whole digits, at most nine of them).
constexpr int kMaxSongCount = 999999999;

// A count of songs as written: whole digits, at most kMaxSongCount.
std::optional<int> SongCount(const std::string& text) {
  // Nine digits at most keep std::stoi within int. "007" reads as 7; "", "-1", "+5" and any ten
  // digits read as nothing.
  if (text.empty() || text.size() >= 10 ||
      text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return std::stoi(text);
}

// A finite number as written; nothing for text that does not read as one.
std::optional<double> FiniteNumber(const std::string& text) {
  char* end = nullptr;
  const double value = text.empty() ? 0 : std::strtod(text.c_str(), &end);
  // strtod has to use up the whole text, so "12abc" is refused; "inf" and "nan" do parse and are
  // stopped by isfinite.
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// Calories as written: a finite number of at least 0; anything else counts none.
double Calories(const std::string& text) {
  // "120.5" stays 120.5, while "-5" and "abc" both give 0.
  return std::max(0.0, FiniteNumber(text).value_or(0));
}

// A number of the profile as written; 0 (unset) for one that does not read.
double IniNumber(const RawIniSections& ini, const char* key) {
  return FiniteNumber(IniText(ini, "Editable", key)).value_or(0);
}

WorkoutProfile ReadWorkout(const RawIniSections& ini) {
  WorkoutProfile w;
  w.weight_pounds = IniNumber(ini, "WeightPounds");
  // The number is read as a double, and a plain cast of one outside the range of int would be
  // undefined.
  w.goal_type = SaturatingInt(IniNumber(ini, "GoalType"));
  w.goal_calories = IniNumber(ini, "GoalCalories");
  w.goal_seconds = IniNumber(ini, "GoalSeconds");
  return w;
}

// A line break would split the entry in the ini file. A name of blanks passes this test, so
// callers check again for empty once it is trimmed.
bool UsableDisplayName(const std::string& name) {
  return !name.empty() && name.find_first_of("\r\n") == std::string::npos;
}

// The names in an open folder, sorted; nothing when it cannot be read.
std::optional<std::vector<std::string>> NamesIn(int fd) {
  std::optional<std::vector<FolderEntry>> entries = ListOpenFolder(fd);
  if (!entries) return std::nullopt;
  std::vector<std::string> names;
  names.reserve(entries->size());
  for (FolderEntry& entry : *entries) names.push_back(std::move(entry.name));
  return names;
}

// A profile folder's files as `read` gives them by name.
template <typename Read>
ProfileInfo ReadProfileFiles(const std::string& dir, const Read& read) {
  // `read` is either a lookup in an open folder or a read by path, and both kinds of caller share
  // this assembly. The id is not set here; callers that know it fill it in.
  const std::optional<std::string> editable = read("Editable.ini");
  ProfileInfo info = ProfileFromFiles(editable, read(kStats));
  info.dir = dir;
  return info;
}

}  // namespace

// Either text may be missing, and its fields then keep their defaults. Reading is lenient: a bad
// number becomes 0 and the rest of the profile is still used. The strict checks sit in the
// functions that write a file back.
ProfileInfo ProfileFromFiles(const std::optional<std::string>& editable,
                             const std::optional<std::string>& stats) {
  ProfileInfo info;
  info.persistent = true;
  if (editable) {
    const RawIniSections ini = ParseRawIni(*editable);
    info.display_name = NormalisedDisplayName(IniText(ini, "Editable", "DisplayName"));
    info.guid = IniText(ini, "Editable", "Guid");
    info.workout = ReadWorkout(ini);
    const std::string ignore = IniText(ini, "Editable", "IgnoreStepCountCalories");
    info.ignore_step_count_calories = ignore == "1" || ignore == "true";
    // Only a ranking name is taken up; anything else reads as none.
    const std::string last = IniText(ini, "Editable", "LastUsedHighScoreName");
    if (IsRankingName(last)) info.last_used_high_score_name = last;
  }
  if (stats) {
    const RawIniSections ini = ParseRawIni(*stats);
    info.total_songs = SongCount(IniText(ini, "General", "TotalSongsPlayed")).value_or(0);
    info.calories_today = Calories(IniText(ini, "General", "CaloriesBurnedToday"));
  }
  return info;
}

// Gives nothing when the text has problems or its count is not plain digits, so the caller can
// leave the file alone.
std::optional<SongPlayedStats> StatsWithSongPlayed(std::string_view text) {
  std::vector<IniProblem> problems;
  IniDocument stats = ReadIniDocument(text, &problems);
  const std::string* kept = IniEntry(stats.sections, "General", "TotalSongsPlayed");
  // A missing entry counts from 0, so empty text yields a count of 1; an entry that is there but
  // does not read stays nothing.
  const std::optional<int> count = kept ? SongCount(*kept) : 0;
  if (!problems.empty() || !count) return std::nullopt;
  // Capping before adding holds the ceiling: 999999999 is first lowered to 999999998 and comes out
  // as 999999999 again.
  const int now = std::min(*count, kMaxSongCount - 1) + 1;
  stats.sections["General"]["TotalSongsPlayed"] = std::to_string(now);
  return SongPlayedStats{WriteIni(stats), now};
}

// Entries that are no id are dropped, and of a repeated id the first place counts:
// "00000002,x,00000002,00000001" gives 00000002, 00000001.
std::optional<std::vector<std::string>> ReadProfileOrder(std::string_view text) {
  std::vector<IniProblem> problems;
  const RawIniSections ini = ParseRawIni(text, &problems);
  if (!problems.empty()) return std::nullopt;
  std::vector<std::string> ids;
  for (const std::string& id : SplitNames(IniText(ini, kOrderSection, kOrderKey)))
    if (IsProfileId(id) && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  return ids;
}

HostProfiles::HostProfiles(HostFileSystem& files, HostGameState& game, HostLog& log)
    : files_(files), game_(game), log_(log) {}

// Null asks for the profiles alone, which saves listing each folder and reading further files.
std::vector<ProfileInfo> HostProfiles::local_profiles() const {
  std::vector<LocalProfileSummary> read = read_local_profiles(nullptr);
  std::vector<ProfileInfo> out;
  out.reserve(read.size());
  for (LocalProfileSummary& summary : read) out.push_back(std::move(summary.profile));
  return out;
}

// Each summary's `files` follows the order of the names asked for, with nothing in the place of a
// file that is absent or refused.
std::vector<LocalProfileSummary> HostProfiles::local_profile_summaries(
    const std::vector<std::string>& files) const {
  return read_local_profiles(&files);
}

std::vector<LocalProfileSummary> HostProfiles::read_local_profiles(
    const std::vector<std::string>* files) const {
  std::vector<LocalProfileSummary> out;
  // The profiles' folder is resolved once and opened; a profile folder in it that is no link is
  // opened there and its files read in it. A link, of a folder or a file, goes the checked way.
  const std::optional<std::filesystem::path> root = files_.real_path(kLocalProfiles);
  // When the folder does not resolve or open, the descriptor is -1 and each profile below is read
  // by path instead.
  const OpenFd root_folder(root ? ::open(root->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1);
  const int root_fd = root_folder.get();
  for (const std::string& id : files_.list(kLocalProfiles)) {
    const std::string dir = std::string(kLocalProfiles) + id + "/";
    if (!IsProfileId(id)) continue;
    // O_NOFOLLOW makes the open fail on a link, which leaves `fd` at -1 and sends that folder
    // through the reads by path.
    const OpenFd folder(root_fd < 0 ? -1
                                    : ::openat(root_fd, id.c_str(),
                                               O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    const int fd = folder.get();
    // Without a descriptor this tells a linked folder from a plain file that happens to have eight
    // digits as its name.
    if (fd < 0 && !files_.is_dir(dir)) continue;
    // With the folder listed, a file it does not hold is not looked for.
    std::optional<std::vector<std::string>> listed;
    if (files) listed = fd >= 0 ? NamesIn(fd) : files_.list(dir);
    auto read = [&](const std::string& name) -> std::optional<std::string> {
      // binary_search holds only for a sorted listing, so both sources of `listed` have to deliver
      // sorted names.
      if (listed && !std::binary_search(listed->begin(), listed->end(), name)) return std::nullopt;
      // A name with a slash lies in a subfolder and is read by its path, not through the open
      // descriptor.
      const bool in_folder = fd >= 0 && name.find('/') == std::string::npos;
      if (!in_folder) return read_profile_file(dir + name, name);
      bool link = false;
      const std::size_t limit = ProfileFileLimit(name);
      // One byte past the limit is asked for, so that WithinSavedFileLimit can tell a file of
      // exactly the limit from a larger one.
      std::optional<std::string> bytes = ReadRegularFileIn(fd, name, &link, limit + 1);
      if (link) return read_profile_file(dir + name, name);
      // Nothing there is no refusal; something there that is not a regular file is.
      struct stat st {};
      if (!bytes && ::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return bytes;
      std::string why;
      std::optional<std::string> text = WithinSavedFileLimit(std::move(bytes), limit, &why);
      if (!text) report_refused(dir + name, why);
      return text;
    };
    LocalProfileSummary summary;
    summary.profile = ReadProfileFiles(dir, read);
    summary.profile.id = id;
    if (files)
      for (const std::string& name : *files) summary.files.push_back(read(name));
    // Moved out only now, because `read` searches the listing until the last file has been read.
    if (listed) summary.entries = std::move(*listed);
    out.push_back(std::move(summary));
  }
  // The stored order first, then the others by id, as listed.
  const std::vector<std::string> order = stored_order().value_or(std::vector<std::string>{});
  if (order.empty()) return out;
  // The keys are views into the strings of `order`, which must stay unchanged while this map is
  // used.
  std::unordered_map<std::string_view, std::size_t> place;
  for (std::size_t i = 0; i < order.size(); ++i) place.emplace(order[i], i);
  std::vector<std::pair<std::size_t, std::size_t>> ranked;  // (place in the order, index)
  ranked.reserve(out.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto at = place.find(out[i].profile.id);
    // Unlisted profiles share a rank past all listed ones, and the index breaks the tie. With ids
    // 1, 2, 3 and only 3 in the order, the pairs are (1,0), (1,1), (0,2), which sort to 3, 1, 2.
    ranked.emplace_back(at == place.end() ? order.size() : at->second, i);
  }
  std::sort(ranked.begin(), ranked.end());
  std::vector<LocalProfileSummary> sorted;
  sorted.reserve(out.size());
  for (const auto& [rank, index] : ranked) sorted.push_back(std::move(out[index]));
  return sorted;
}

// An empty list means no order is stored; nothing means the file exists but could not be read or
// parsed. Writers need the difference, or they would replace an order they failed to read.
std::optional<std::vector<std::string>> HostProfiles::stored_order(std::string* why) const {
  if (!files_.exists(kOrderFile)) return std::vector<std::string>{};
  std::string refused;
  const std::optional<std::string> text =
      files_.read_saved(kOrderFile, HostProfiles::kOrderFileLimit, &refused);
  std::optional<std::vector<std::string>> order = text ? ReadProfileOrder(*text) : std::nullopt;
  if (!order && why) *why = text ? "it does not read as an order" : "it " + refused;
  return order;
}

// Shifts a profile by `by` places in the order shown. A shift of 0 or one past either end returns
// false and writes nothing, so the first profile cannot wrap round to the last place.
bool HostProfiles::move(const std::string& id, int by) {
  std::vector<ProfileInfo> profiles = local_profiles();
  const auto at = std::find_if(profiles.begin(), profiles.end(),
                               [&id](const ProfileInfo& p) { return p.id == id; });
  if (at == profiles.end()) return false;
  const std::ptrdiff_t from = at - profiles.begin();
  const std::ptrdiff_t to = from + by;
  if (by == 0 || to < 0 || to >= static_cast<std::ptrdiff_t>(profiles.size())) return false;
  std::string why;
  // local_profiles() falls back to the order by id when the file does not read, so writing now
  // would replace the stored order with that fallback.
  if (!stored_order(&why)) {
    log_.error(std::string("The order of the local profiles in ") + kOrderFile +
               " could not be read (" + why + "); " + at->display_name +
               " is not moved and the file is left as it is");
    return false;
  }
  // Copied before the erase, which invalidates `at`.
  const ProfileInfo moved = *at;
  profiles.erase(at);
  // `to` is the place in the finished list: moving A of A, B, C by 2 leaves B, C and inserts at 2,
  // giving B, C, A.
  profiles.insert(profiles.begin() + to, moved);
  // The ids of all profiles are written, so after one move even those that were unlisted have a
  // fixed place.
  std::vector<std::string> ids;
  for (const ProfileInfo& p : profiles) ids.push_back(p.id);
  return write_order(ids);
}

bool HostProfiles::write_order(const std::vector<std::string>& ids) {
  std::string list;
  for (const std::string& id : ids) list += (list.empty() ? "" : ",") + id;
  // Starts as empty text, not as nothing, so a missing file is created rather than taken for an
  // unreadable one.
  std::optional<std::string> text = std::string();
  std::string why;
  if (files_.exists(kOrderFile))
    text = files_.read_saved(kOrderFile, HostProfiles::kOrderFileLimit, &why);
  if (!text) {
    log_.error(std::string("The order of the local profiles in ") + kOrderFile +
               " could not be read (it " + why + "); the file is left as it is");
    return false;
  }
  // The order is set as one entry in the text just read, so whatever else the file holds is
  // carried along.
  return files_.write(kOrderFile, SetIniEntry(*text, kOrderSection, kOrderKey, list));
}

std::optional<std::string> HostProfiles::read_profile_file(const std::string& path,
                                                           std::string_view name) const {
  std::string why;
  std::optional<std::string> text = files_.read_saved(path, ProfileFileLimit(name), &why);
  // A missing file is ordinary, as with a profile that has no stats yet; only one that exists and
  // is refused gets logged.
  if (!text && files_.exists(path)) report_refused(path, why);
  return text;
}

void HostProfiles::report_refused(const std::string& path, const std::string& why) const {
  log_.error(path + " " + why + ": the profile is read without it, and it is left as it is");
}

// File names are appended to `dir` directly, so it has to end with a slash. The id stays unset,
// and reread() copies it from the profile in play.
std::optional<ProfileInfo> HostProfiles::read_profile(const std::string& dir) const {
  if (!files_.is_dir(dir)) return std::nullopt;
  return ReadProfileFiles(
      dir, [&](const std::string& name) { return read_profile_file(dir + name, name); });
}

ProfileInfo HostProfiles::machine_profile() const {
  ProfileInfo info;
  info.persistent = true;
  info.dir = kMachineProfileDir;
  info.display_name = "Machine";
  return info;
}

bool HostProfiles::save_machine_profile() {
  const ProfileInfo machine = machine_profile();
  bool ok = files_.write(machine.dir + kStats, "[Machine]\nSaved=true\n\n");
  if (!ok) log_.error("The machine profile could not be saved in " + machine.dir);
  // run() stands first in the expression, so the save hook is called even when the file could not
  // be written.
  return run(machine, false) && ok;
}

Subscription HostProfiles::set_hooks(ProfileHooks hooks) {
  return hooks_.add(std::move(hooks));
}

std::string NormalisedDisplayName(std::string_view name) {
  return std::string(Trim(name));
}

// Names are compared exactly, capitals included, after trimming. If several profiles share the
// name, the first in the listed order is returned.
std::optional<ProfileInfo> HostProfiles::find_or_create(const std::string& given_name) {
  if (!UsableDisplayName(given_name)) return std::nullopt;
  const std::string display_name = NormalisedDisplayName(given_name);
  if (display_name.empty()) return std::nullopt;
  for (const ProfileInfo& p : local_profiles())
    if (p.display_name == display_name) return p;
  return create(display_name);
}

std::optional<ProfileInfo> HostProfiles::create(const std::string& given_name) {
  if (!UsableDisplayName(given_name)) return std::nullopt;
  const std::string display_name = NormalisedDisplayName(given_name);
  if (display_name.empty()) return std::nullopt;
  // The one after the highest; past the last id, the lowest free one. Every name of an id in
  // the folder counts as taken, whatever it holds: only the names are needed, not the profiles.
  std::vector<int> used;
  for (const std::string& name : files_.list(kLocalProfiles))
    if (IsProfileId(name)) used.push_back(std::stoi(name));
  std::sort(used.begin(), used.end());
  // Gaps are left alone while there is room: with ids 0 and 4 taken, the new one is 5.
  int id = used.empty() ? 0 : used.back() + 1;
  if (id > kLastProfileId) {
    id = 0;
    // One pass finds the first gap because the ids are sorted: with 0, 1 and 99999999 taken, `id`
    // climbs to 2 and stays there.
    for (int u : used)
      if (u == id) ++id;
    if (id > kLastProfileId) {
      log_.error("The profile " + display_name + " could not be made: every profile id is taken");
      return std::nullopt;
    }
  }
  char folder[16];
  // Padding gives the eight digits IsProfileId asks for: 7 becomes 00000007.
  std::snprintf(folder, sizeof folder, "%08d", id);
  ProfileInfo info;
  info.persistent = true;
  info.dir = std::string(kLocalProfiles) + folder + "/";
  info.display_name = display_name;
  info.id = folder;
  info.guid = MakeGuid(info.id, display_name);
  // Only the settings file is written. Until something writes Stats.ini, the profile reads as
  // having 0 songs and 0 calories.
  IniSections ini;
  ini["Editable"]["DisplayName"] = Value(display_name);
  ini["Editable"]["Guid"] = Value(info.guid);
  if (!files_.write(info.dir + "Editable.ini", WriteIni(ini))) {
    log_.error("The profile " + display_name + " could not be made in " + info.dir);
    return std::nullopt;
  }
  return info;
}

// The choice reaches the game state at load_players(). Clearing from_folder_ matters, as otherwise
// a profile loaded from a folder earlier would be kept there in place of this one.
void HostProfiles::choose(PlayerNumber pn, std::optional<ProfileInfo> profile) {
  chosen_[static_cast<std::size_t>(pn)] = std::move(profile);
  from_folder_[static_cast<std::size_t>(pn)].reset();
}

const std::optional<ProfileInfo>& HostProfiles::chosen(PlayerNumber pn) const {
  return chosen_[static_cast<std::size_t>(pn)];
}

// No hooks, or an empty one, counts as success, so false means a hook ran and reported failure. Of
// several registered sets the last one is used.
bool HostProfiles::run(const ProfileInfo& profile, bool load) {
  const auto hooks = hooks_.last();
  if (!hooks) return true;
  const ProfileHook& hook = load ? hooks->load : hooks->save;
  return !hook || hook(profile, profile.dir);
}

void HostProfiles::load_players() {
  for (PlayerNumber pn : kPlayers) {
    if (!game_.is_human_player(pn)) continue;
    const std::optional<std::string>& folder = from_folder_[static_cast<std::size_t>(pn)];
    const std::optional<ProfileInfo> playing = game_.profile(pn);
    // LoadProfileFromDir has already set this profile and run its load hook; going on would
    // replace it with the chosen one.
    if (folder && playing && playing->dir == *folder) continue;
    // With nothing chosen this clears the player's profile, and no hook runs.
    game_.set_profile(pn, chosen(pn));
    if (const auto& profile = chosen(pn)) run(*profile, true);
  }
}

bool HostProfiles::save_players() {
  // A failure is remembered but stops nothing, so the other player's profile is still saved.
  bool ok = true;
  for (PlayerNumber pn : kPlayers) {
    if (!game_.is_human_player(pn)) continue;
    const auto profile = game_.profile(pn);
    if (!profile || !profile->persistent) continue;
    // A local profile keeps the name last entered for its high scores.
    if (saves_own_files(*profile) && !save_editable(*profile, false)) ok = false;
    if (!run(*profile, false)) ok = false;
    // Signing comes last because the signature covers the settings on disk, which the steps above
    // may have changed.
    sign(profile->dir);
  }
  return ok;
}

void HostProfiles::count_song_played() {
  for (PlayerNumber pn : kPlayers) {
    if (!game_.is_human_player(pn)) continue;
    std::optional<ProfileInfo> profile = game_.profile(pn);
    if (!profile || !profile->persistent || !saves_own_files(*profile)) continue;
    const std::string path = profile->dir + kStats;
    std::string refused;
    // A missing file becomes empty text, from which the count starts at 1; nothing is kept for a
    // file that exists but was refused.
    const std::optional<std::string> text =
        files_.exists(path) ? files_.read_saved(path, ProfileFileLimit(kStats), &refused)
                            : std::optional<std::string>(std::string());
    const std::optional<SongPlayedStats> counted = text ? StatsWithSongPlayed(*text) : std::nullopt;
    if (!counted) {
      log_.error("The stats of " + profile->display_name + " in " + path + " could not be read (" +
                 (text ? "they do not read as stats" : "it " + refused) +
                 "); the song played is not counted there and the file is left as it is");
      continue;
    }
    if (!files_.write(path, counted->text)) continue;  // the file system reported it
    // Stats.ini is part of what is signed, so a new count needs a new signature.
    sign(profile->dir);
    // The game state is changed after the write went through, so the total it shows agrees with
    // the file.
    profile->total_songs = counted->songs;
    game_.set_profile(pn, profile);
  }
}

// Empty text means there is no file yet, and nothing means it was refused and logged. `what`
// completes the logged sentence and has to fit before "not saved there", as "its new name is"
// does.
std::optional<std::string> HostProfiles::editable_text(const ProfileInfo& profile,
                                                       const char* what) const {
  const std::string path = profile.dir + "Editable.ini";
  if (!files_.exists(path)) return std::string();
  std::string refused;
  std::optional<std::string> text =
      files_.read_saved(path, ProfileFileLimit("Editable.ini"), &refused);
  std::vector<IniProblem> problems;
  if (text) ReadIniDocument(*text, &problems);
  if (!text || !problems.empty()) {
    log_.error("The profile " + profile.display_name + " in " + path + " could not be read (" +
               (text ? "it does not read as settings" : "it " + refused) + "); " + what +
               " not saved there and the file is left as it is");
    return std::nullopt;
  }
  return text;
}

std::optional<IniDocument> HostProfiles::read_editable(const ProfileInfo& profile,
                                                       const char* what) const {
  const std::optional<std::string> text = editable_text(profile, what);
  if (!text) return std::nullopt;
  // The text is parsed a second time without a problem list, since editable_text() has already
  // turned away any text with problems.
  return ReadIniDocument(*text);
}

// Changes one entry of a local profile's settings. A value with a line break or with blanks at its
// ends is refused, not repaired, so callers trim first.
std::optional<ProfileInfo> HostProfiles::set_editable(const std::string& id, const std::string& key,
                                                      const std::string& value, const char* what) {
  if (!IsIniKeyName(key) || value.find_first_of("\r\n") != std::string::npos ||
      Trim(value).size() != value.size())
    return std::nullopt;
  const std::optional<ProfileInfo> profile = local_profile(id);
  if (!profile) return std::nullopt;
  const std::optional<std::string> text = editable_text(*profile, what);
  if (!text ||
      !files_.write(profile->dir + "Editable.ini", SetIniEntry(*text, "Editable", key, value)))
    return std::nullopt;
  // Read from disk again, so the caller sees the profile as it was stored.
  return local_profile(id);
}

// Works on the parsed file rather than a fresh one, so entries it does not set, such as
// DisplayName and Guid, are kept. The workout goals are written only on request.
bool HostProfiles::save_editable(const ProfileInfo& profile, bool with_workout) {
  const std::string path = profile.dir + "Editable.ini";
  std::optional<IniDocument> read = read_editable(profile, "its settings are");
  if (!read) return false;
  IniDocument& editable = *read;
  auto& section = editable.sections["Editable"];
  if (with_workout) {
    const WorkoutProfile& w = profile.workout;
    section["WeightPounds"] = FormatNumber(w.weight_pounds);
    section["GoalType"] = std::to_string(w.goal_type);
    section["GoalCalories"] = FormatNumber(w.goal_calories);
    section["GoalSeconds"] = FormatNumber(w.goal_seconds);
  }
  // The name last entered for the profile's high scores; a file that never had one gets none
  // until a name is entered.
  const auto kept = section.find("LastUsedHighScoreName");
  // Without the workout, the score name is the one thing that could differ: none entered and none
  // in the file, or the same in both, means the write can be skipped.
  if (!with_workout && (kept == section.end() ? profile.last_used_high_score_name.empty()
                                              : kept->second == profile.last_used_high_score_name))
    return true;  // nothing of its own to write
  // A name that was cleared is still written over one the file has, so the old name does not come
  // back on the next read.
  if (!profile.last_used_high_score_name.empty() || kept != section.end())
    section["LastUsedHighScoreName"] = profile.last_used_high_score_name;
  return files_.write(path, WriteIni(editable));
}

bool HostProfiles::save_player(PlayerNumber pn) {
  const std::optional<ProfileInfo> profile = game_.profile(pn);
  if (!profile || !profile->persistent) return false;
  // Both results are held in variables, so the hook runs and the folder is signed even after a
  // failed write.
  const bool written = save_editable(*profile, true);
  const bool hooked = run(*profile, false);
  sign(profile->dir);
  return hooked && written;
}

std::optional<ProfileInfo> HostProfiles::local_profile(const std::string& id) const {
  // Checked first, since finding a profile reads the files of all local ones.
  if (!IsProfileId(id)) return std::nullopt;
  for (ProfileInfo& p : local_profiles())
    if (p.id == id) return std::move(p);
  return std::nullopt;
}

std::optional<ProfileInfo> HostProfiles::rename(const std::string& id,
                                                const std::string& given_name) {
  if (!UsableDisplayName(given_name)) return std::nullopt;
  const std::string display_name = NormalisedDisplayName(given_name);
  if (display_name.empty()) return std::nullopt;
  // The trimmed name is passed on, because set_editable() refuses outer blanks.
  return set_editable(id, "DisplayName", display_name, "its new name is");
}

bool HostProfiles::remove(const std::string& id) {
  const std::optional<ProfileInfo> profile = local_profile(id);
  if (!profile) return false;
  if (!files_.remove_tree(profile->dir)) {
    log_.error("The profile " + profile->display_name + " could not be removed from " +
               profile->dir);
    return false;
  }
  // Otherwise a later profile given the same id would show up as the one being edited.
  if (edited_ == id) edited_.reset();
  // Its place goes with it, so that a new profile given its id later comes last.
  if (std::optional<std::vector<std::string>> order = stored_order()) {
    const auto at = std::find(order->begin(), order->end(), id);
    if (at != order->end()) {
      order->erase(at);
      // The result is not looked at: the profile is already gone, and a listing passes over ids in
      // the order that have no folder.
      write_order(*order);
    }
  }
  return true;
}

// Looked up on disk at each call, so it gives nothing once the profile's folder is gone.
std::optional<ProfileInfo> HostProfiles::edit_local_profile() const {
  return edited_ ? local_profile(*edited_) : std::nullopt;
}

namespace {

// Matches whole names without regard to case: "stats.ini" finds "Stats.ini", but "Stats" does not,
// since std::equal with both ends given compares lengths too. The casts are needed because tolower
// is undefined for negative values.
bool NamedIn(const std::vector<std::string>& names, std::string_view name) {
  return std::any_of(names.begin(), names.end(), [name](const std::string& n) {
    return std::equal(n.begin(), n.end(), name.begin(), name.end(), [](char a, char b) {
      return std::tolower(static_cast<unsigned char>(a)) ==
             std::tolower(static_cast<unsigned char>(b));
    });
  });
}

// Empty text stays empty; adding a slash would turn it into the root folder.
std::string Folder(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

}  // namespace

bool HostProfiles::has(ProfileAddition) const {
  return true;
}

bool HostProfiles::saves_own_files(const ProfileInfo& profile) const {
  // rfind with position 0 can match only at the start, so this is a prefix test.
  return profile.dir.rfind(kLocalProfiles, 0) == 0 ||
         std::find(loaded_dirs_.begin(), loaded_dirs_.end(), profile.dir) != loaded_dirs_.end();
}

// A file that is refused still gets an entry, with `there` set and no text. MergeProfileFiles and
// the signature check need that to tell it from a missing one.
ProfileFiles HostProfiles::read_own_files(const std::string& dir) const {
  ProfileFiles out;
  for (const std::string& name : files_.list(dir)) {
    if (!IsProfileOwnFile(name) || files_.is_dir(dir + name)) continue;
    ProfileFile& file = out[name];
    file.there = true;
    file.text = read_profile_file(dir + name, name);
  }
  return out;
}

void HostProfiles::sign(const std::string& given) {
  const std::string dir = Folder(given);
  const bool loaded =
      std::find(loaded_dirs_.begin(), loaded_dirs_.end(), dir) != loaded_dirs_.end();
  // Only a folder that was loaded directly or already has a signature is signed, so an ordinary
  // local profile does not gain the file by being saved.
  if (!loaded && !files_.exists(dir + kProfileSignatureFile)) return;
  if (!files_.exists(dir + kProfileSettingsFile)) return;
  // The files are read back from disk, so every write has to be finished before this is called.
  // GetProfileDirSignature strips the line end again.
  files_.write(dir + kProfileSignatureFile, ProfileSignature(read_own_files(dir)) + "\n");
}

// Brings memory in line with a folder whose files were replaced: first the scores, then each
// player who is playing from it. `dir` must be spelled as in ProfileInfo::dir, closing slash
// included, or no player matches.
void HostProfiles::reread(const std::string& dir) {
  if (scores_) scores_->reread(dir);
  for (PlayerNumber pn : kPlayers) {
    const std::optional<ProfileInfo> playing = game_.profile(pn);
    if (!playing || playing->dir != dir) continue;
    std::optional<ProfileInfo> read = read_profile(dir);
    if (!read) continue;
    // read_profile() does not know the id, so it is carried over from the profile in play.
    read->id = playing->id;
    // A local profile takes the name from its file, so a merged or renamed one shows at once.
    if (!playing->display_name.empty() && dir.rfind(kLocalProfiles, 0) != 0)
      read->display_name = playing->display_name;  // the shown name it was loaded under
    game_.set_profile(pn, read);
    run(*read, true);  // what the system keeps of it is read again too
  }
}

bool HostProfiles::LoadProfileFromDir(PlayerNumber pn, const std::string& given,
                                      const std::string& shown_name) {
  const std::string dir = Folder(given);
  // The folder has to be given under /Save/. The name is trimmed before the test, so one made of
  // blanks is refused as empty.
  if (dir.rfind("/Save/", 0) != 0 || !UsableDisplayName(NormalisedDisplayName(shown_name)))
    return false;
  if (!files_.exists(dir + kProfileSettingsFile)) {
    // A folder without a profile starts a fresh one.
    IniSections ini;
    const std::string name = NormalisedDisplayName(shown_name);
    ini["Editable"]["DisplayName"] = Value(name);
    ini["Editable"]["Guid"] = Value(MakeGuid(dir, name));
    if (!files_.write(dir + kProfileSettingsFile, WriteIni(ini))) {
      log_.error("The profile " + name + " could not be made in " + dir);
      return false;
    }
  }
  std::optional<ProfileInfo> profile = read_profile(dir);
  if (!profile) return false;
  // The shown name is used in memory; a settings file that was already there keeps its own.
  profile->display_name = NormalisedDisplayName(shown_name);
  if (std::find(loaded_dirs_.begin(), loaded_dirs_.end(), dir) == loaded_dirs_.end())
    loaded_dirs_.push_back(dir);
  if (scores_) scores_->reread(dir);
  // Marks the player as served from this folder, which load_players() checks; a later choose()
  // clears it.
  from_folder_[static_cast<std::size_t>(pn)] = dir;
  game_.set_profile(pn, profile);
  run(*profile, true);
  return true;
}

ProfileDirMerge HostProfiles::MergeProfileDirInto(const std::string& given,
                                                  const std::string& from_dir,
                                                  const std::string& base_dir,
                                                  const std::vector<std::string>& leave_out) {
  const std::string dir = Folder(given);
  if (!files_.is_dir(Folder(from_dir))) return {false, profile_merge::kUnreadableThere};
  if (!files_.is_dir(dir)) return {false, profile_merge::kUnreadableHere};
  // Names left out are dropped from all three sides alike, so such a file is neither merged nor
  // able to fail the merge by being unreadable.
  auto without = [&leave_out](ProfileFiles files) {
    for (auto it = files.begin(); it != files.end();)
      it = NamedIn(leave_out, it->first) ? files.erase(it) : std::next(it);
    return files;
  };
  const ProfileFiles here = without(read_own_files(dir));
  const ProfileFiles there = without(read_own_files(Folder(from_dir)));
  std::optional<ProfileFiles> base;
  // A base folder without a settings file is no profile and counts as no base, in which case
  // counts keep their value here.
  if (!base_dir.empty() && files_.exists(Folder(base_dir) + kProfileSettingsFile))
    base = without(read_own_files(Folder(base_dir)));
  const ProfileFilesMerge merged = MergeProfileFiles(here, there, base ? &*base : nullptr);
  // Up to this point nothing has been written, so a refused merge leaves the folder as it was.
  if (!merged.result.ok) return merged.result;
  for (const auto& [name, text] : merged.write)
    if (!files_.write(dir + name, text)) return {false, profile_merge::kUnwritable};
  // The signature has to follow the merged files, or the folder would read as altered.
  sign(dir);
  reread(dir);
  return {true, ""};
}

std::string HostProfiles::GetProfileDirSignature(const std::string& given) const {
  const std::string dir = Folder(given);
  const std::string path = dir + kProfileSignatureFile;
  if (!files_.exists(path)) return profile_signature::kNone;
  // The signature is a SHA-256 in hexadecimal, 64 digits and a line end, so 1024 bytes are ample.
  const std::optional<std::string> text = files_.read_saved(path, 1024);
  if (!text) return "Unreadable";
  const ProfileFiles files = read_own_files(dir);
  // Any of the profile's own files that cannot be read gives this answer, including the scores,
  // which the signature itself does not cover.
  for (const auto& [name, file] : files)
    if (!file.text) return "Unreadable";
  std::string kept = *text;
  while (!kept.empty() && (kept.back() == '\n' || kept.back() == '\r')) kept.pop_back();
  return kept == ProfileSignature(files) ? profile_signature::kSigned : "Altered";
}

bool HostProfiles::ReloadLocalProfile(const std::string& id) {
  const std::optional<ProfileInfo> profile = local_profile(id);
  if (!profile) return false;
  // Harmless when nobody plays the profile: the scores are read again and the loop over players
  // finds no match.
  reread(profile->dir);
  return true;
}

bool HostProfiles::ZipProfileDir(const std::string& given, const std::string& zip,
                                 const std::vector<std::string>& leave_out) {
  const std::string dir = Folder(given);
  if (!files_.is_dir(dir)) return false;
  std::vector<ZipWriteEntry> entries;
  std::size_t total = 0;
  for (const std::string& name : files_.list(dir)) {
    // Only a profile's own files travel; the machine's own entries stay where they are.
    if (!IsProfileOwnFile(name) || NamedIn(leave_out, name) || files_.is_dir(dir + name)) continue;
    const std::optional<std::string> text = read_profile_file(dir + name, name);
    if (!text) return false;  // reported; a profile is never sent without one of its files
    total += text->size();
    // UnzipProfile reads with the same limit. Here it is applied to the summed sizes of the files
    // before they are packed.
    if (total > kMostArchiveBytes) return false;
    entries.push_back({name, *text, false, true});
  }
  if (entries.empty()) return false;
  const std::string bytes = WriteZip(entries);
  // Empty bytes are taken as a failed packing, and no archive is written.
  return !bytes.empty() && files_.write(zip, bytes);
}

// Replaces the folder's contents with those of an archive, apart from the names in `keep`. Reading
// and checking are finished before the first removal, so a refused archive leaves the profile
// untouched.
bool HostProfiles::UnzipProfile(const std::string& zip, const std::string& given,
                                const std::vector<std::string>& keep) {
  const std::string dir = Folder(given);
  std::string why;
  const std::optional<std::string> bytes = files_.read_saved(zip, kMostArchiveBytes, &why);
  if (!bytes) {
    log_.warn("The profile archive " + zip + " could not be read (it " + why + ")");
    return false;
  }
  const ZipRead read = ReadZip(*bytes, kMostArchiveBytes, kMostArchiveEntries);
  auto refuse = [&](const std::string& reason, const std::string& entry) {
    log_.warn("The profile archive " + zip + " is refused (" + reason +
              (entry.empty() ? "" : ": " + entry) + "); nothing of it is written");
    return false;
  };
  if (read.refusal) return refuse(*read.refusal, read.entry);
  if (read.entries.empty()) return refuse("empty", "");
  // One unfit entry refuses the whole archive. Names in `keep` count as unfit too, since writing
  // them would replace the very files that are to stay.
  for (const ZipEntry& e : read.entries)
    if (e.folder || !IsProfileOwnFile(e.name) || NamedIn(keep, e.name))
      return refuse("not a profile's own file", e.name);
  // Checked whole: now the folder makes way.
  if (keep.empty()) {
    // With nothing to keep, the folder goes as a whole; a missing one is fine, and the writes
    // below fill it.
    if (files_.exists(dir) && !files_.remove_tree(dir)) return false;
  } else {
    // Everything not kept is removed, including entries that are not a profile's own, and
    // subfolders go with all they hold.
    for (const std::string& name : files_.list(dir)) {
      if (NamedIn(keep, name)) continue;
      const bool removed =
          files_.is_dir(dir + name) ? files_.remove_tree(dir + name) : files_.remove(dir + name);
      if (!removed) return false;
    }
  }
  for (const ZipEntry& e : read.entries)
    if (!files_.write(dir + e.name, e.data)) return false;
  // Done last, so the scores and any player using this folder take up the new files.
  reread(dir);
  return true;
}

}  // namespace qlv::host
