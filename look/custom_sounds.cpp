/*
 * Chooses sound files from folders and plays them, and maps a few screen music names to theme
 * files. CustomSoundPlaces lists the folders in order, CustomSoundCandidates takes the first that
 * holds a sound, and CustomSound draws one file and records it in LastChoices, which the System
 * keeps. RestartSound uses the same candidates but goes by file name first and leaves that record
 * alone. The two functions that play return whether a file was chosen, even if the scene has no
 * sound player.
 */
#include "look/custom_sounds.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <string_view>

#include "core/play_helpers.hpp"
#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "scene/runtime.hpp"

namespace qlv {

namespace {

struct FolderAlias {
  std::string_view folder, alias;
};
constexpr std::array<FolderAlias, 6> kAliases{{
    {kSongStartSounds, "song_start"},
    {kRestartSounds, "song_start/restart"},
    {kEvaluationPass, "evaluation_pass"},
    {kEvaluationFail, "evaluation_fail"},
    {kEvaluationPB, "evaluation_pb"},
    {kEvaluationWR, "evaluation_wr"},
}};

constexpr std::array<std::string_view, 4> kSoundExtensions{"ogg", "oga", "mp3", "wav"};

// The last file chosen per folder name, whichever place it came from.
struct LastChoices {
  // Keyed by folder alone, so both players share one memory. The values are full paths, so a file
  // of the same name in another place counts as different.
  std::map<std::string, std::string> by_folder;
};

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes above 127 become where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view FileName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The name without its extension, in lower case.
std::string Stem(std::string_view path) {
  std::string_view name = FileName(path);
  const std::size_t dot = name.rfind('.');
  return Lower(dot == std::string_view::npos ? name : name.substr(0, dot));
}

// A leading underscore keeps a file out of the choice, and the extension's case doesn't matter:
// "Win.OGG" passes, while "_win.ogg" and "win" do not.
bool IsSoundFile(std::string_view name) {
  if (name.empty() || name.front() == '_') return false;
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string ext = Lower(name.substr(dot + 1));
  return std::find(kSoundExtensions.begin(), kSoundExtensions.end(), ext) != kSoundExtensions.end();
}

std::vector<std::string> CandidatesIn(const System& sys, const std::string& place) {
  std::vector<std::string> out;
  // Plain joining works because CustomSoundPlaces ends every place with a slash.
  for (const std::string& name : sys.svc.files.list(place))
    if (IsSoundFile(name)) out.push_back(place + name);
  return out;
}

void Play(const std::string& path) {
  if (SoundPlayer* player = scene::Runtime::Current().sounds()) {
    SoundRequest request;
    request.file = path;
    request.action = true;
    player->play(request);
  }
}

std::string ThemeSound(const System& sys, const std::string& name) {
  return sys.svc.theme.folder_path() + "/Sounds/" + name;
}

}  // namespace

std::vector<std::string> CustomSoundPlaces(const System& sys, const std::string& folder,
                                           std::optional<PlayerNumber> player) {
  std::vector<std::string> places;
  if (player) {
    const std::optional<ProfileInfo> profile = sys.svc.players.profile(*player);
    // A profile that is missing, not persistent or without a folder adds no place, and the search
    // then starts at the /Save folder.
    if (profile && profile->persistent && !profile->dir.empty()) {
      std::string dir = profile->dir;
      if (dir.back() != '/') dir += '/';
      places.push_back(dir + "Sounds/" + folder + "/");
    }
  }
  places.push_back("/Save/Sounds/" + folder + "/");
  for (const FolderAlias& a : kAliases)
    if (a.folder == folder) places.push_back("/Save/Sounds/" + std::string(a.alias) + "/");
  places.push_back(sys.svc.theme.folder_path() + "/Sounds/" + folder + "/");
  return places;
}

// Places are never mixed: a single sound in the profile's folder hides everything in the /Save and
// theme folders.
std::vector<std::string> CustomSoundCandidates(const System& sys, const std::string& folder,
                                               std::optional<PlayerNumber> player) {
  for (const std::string& place : CustomSoundPlaces(sys, folder, player)) {
    std::vector<std::string> found = CandidatesIn(sys, place);
    if (!found.empty()) return found;
  }
  return {};
}

std::optional<std::string> CustomSound(System& sys, const std::string& folder,
                                       std::optional<PlayerNumber> player) {
  const std::vector<std::string> candidates = CustomSoundCandidates(sys, folder, player);
  if (candidates.empty()) return std::nullopt;
  const int n = static_cast<int>(candidates.size());
  int pick = sys.svc.random.uniform(0, n - 1);
  std::string& last = sys.part<LastChoices>().by_folder[folder];
  // A repeat moves on to the next file and wraps at the end: of three files, drawing index 2 again
  // gives (2 + 1) % 3 = 0. A single file may repeat, as there is no other to take.
  if (n > 1 && candidates[static_cast<std::size_t>(pick)] == last) pick = (pick + 1) % n;
  last = candidates[static_cast<std::size_t>(pick)];
  return last;
}

bool PlayCustomSound(System& sys, const std::string& folder, std::optional<PlayerNumber> player) {
  const std::optional<std::string> path = CustomSound(sys, folder, player);
  if (!path) return false;
  Play(*path);
  return true;
}

std::optional<std::string> RestartSound(System& sys, std::optional<PlayerNumber> player,
                                        int restarts) {
  const std::vector<std::string> candidates = CustomSoundCandidates(sys, kRestartSounds, player);
  if (candidates.empty()) return std::nullopt;
  const std::string count = std::to_string(restarts);
  // The exact count is tried before the general name. The search runs backwards, so the last match
  // in listing order wins: after 2 restarts, "2.wav" listed behind "2.ogg" is taken.
  for (const std::string_view wanted : {std::string_view(count), std::string_view("restart")}) {
    const auto found = std::find_if(candidates.rbegin(), candidates.rend(),
                                    [&](const std::string& c) { return Stem(c) == wanted; });
    if (found != candidates.rend()) return *found;
  }
  const int n = static_cast<int>(candidates.size());
  return candidates[static_cast<std::size_t>(sys.svc.random.uniform(0, n - 1))];
}

bool PlayRestartSound(System& sys, std::optional<PlayerNumber> player, int restarts) {
  const std::optional<std::string> path = RestartSound(sys, player, restarts);
  if (!path) return false;
  Play(*path);
  return true;
}

void InstallScreenMusic(System& sys) {
  // ScreenMusic runs whenever the resolver is asked, so the date and preferences are read then and
  // not at load.
  sys.keep(sys.svc.theme.set_sound_resolver(
      [&sys](const std::string& name) { return ScreenMusic(sys, name); }));
}

std::optional<std::string> ScreenMusic(const System& sys, const std::string& music) {
  if (music == "ScreenEvaluationSummary music")
    return ThemeSound(sys, HolidayCheer(sys) ? "jinglebells.ogg" : "_silent");
  if (music == "ScreenGameOver music") return ThemeSound(sys, "ScreenCredits music");
  if (music == "_common menu music") {
    std::string song = "Drevo";
    // The date matters only with this preference on. Day 20 of month 11 and the whole of month 12
    // replace the usual song, and the two tests can't both hold.
    if (EnginePrefBool(sys, "EasterEggs")) {
      const Date today = sys.svc.calendar.today();
      if (today.month == 11 && today.day == 20) song = "20";
      if (today.month == 12) song = "HolidayCheer";
    }
    return ThemeSound(sys, "_common menu music/" + song);
  }
  return std::nullopt;
}

void ForgetCustomSoundChoices(System& sys) {
  sys.part<LastChoices>().by_folder.clear();
}

}  // namespace qlv
