// The least of the play modes, the option rows and the avatars that the theme core needs.
#include "core/later_subsystems.hpp"

#include <algorithm>
#include <array>
#include <memory>

#include "core/player_options.hpp"
#include "core/screen_flow.hpp"
#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "scene/runtime.hpp"

namespace qlv {

namespace {

constexpr const char* kTrainingSong = "Ze Zav Oridov/Training1";

// An unset variable matches no mode. It is read on each call, so a change of mode counts at once.
bool ModeIs(const System& sys, std::string_view mode) {
  auto v = sys.svc.env.env("QLVMode");
  return v && *v == mode;
}

// The result points into the song's own chart list and is null when no beginner chart for single
// play is there.
const Steps* TrainingChart(const Song& song) {
  for (const Steps& steps : song.steps)
    if (steps.steps_type == "StepsType_Dance_Single" && steps.difficulty == "Difficulty_Beginner")
      return &steps;
  return nullptr;
}

// Returns the name of the screen to go to. The song and chart are checked before anything is
// changed, so a failure leaves the selection, the environment and the event mode as they were.
std::string PrepareTutorial(System& sys) {
  const Song* song = sys.svc.songs.find(kTrainingSong);
  const Steps* chart = song && !song->locked_disabled ? TrainingChart(*song) : nullptr;
  if (!chart) {
    sys.svc.log.warn(std::string("The training song ") + kTrainingSong + " cannot be played here");
    return kScreenSelectPlayMode2;
  }
  sys.svc.selection.set_current_song(song);
  for (PlayerNumber pn : kPlayers) {
    if (!sys.svc.players.is_human_player(pn)) continue;
    sys.svc.selection.set_current_steps(pn, chart);
    // Kept so that the tutorial costs no stage once it is over.
    sys.svc.env.set_env("QLVTutorialStages" + std::string(ShortName(pn)),
                        std::to_string(sys.svc.stages.stages_left(pn)));
  }
  // The variable is set only when event mode was off before, so it tells a temporary event mode
  // begun here from one that was already on.
  if (!sys.svc.machine.is_event_mode()) {
    sys.svc.machine.set_temporary_event_mode(true);
    sys.svc.env.set_env("QLVTutorialEvent", "1");
  }
  return kScreenGameplayTutorial;
}

int MostStagesLeft(const System& sys) {
  std::optional<int> most;
  for (PlayerNumber pn : kPlayers) {
    if (!sys.svc.players.is_side_joined(pn) || !sys.svc.players.is_human_player(pn)) continue;
    // The first player found supplies the starting value, so no made-up minimum enters the result:
    // 1 and 3 stages left give 3.
    most = std::max(most.value_or(sys.svc.stages.stages_left(pn)), sys.svc.stages.stages_left(pn));
  }
  // Nobody joined to ask: the set's own count.
  return most.value_or(sys.global().Stages.Remaining);
}

std::vector<PlayerNumber> FinishedPlayers(const System& sys) {
  std::vector<PlayerNumber> finished;
  // A player is finished only while somebody else can still play. With 0 and 2 stages left the
  // first is finished; with 0 and 0 the list is empty, so LetFinishedGo never sends everybody
  // away. In event mode nobody finishes.
  if (sys.svc.machine.is_event_mode() || MostStagesLeft(sys) <= 0) return finished;
  for (PlayerNumber pn : kPlayers)
    if (sys.svc.players.is_side_joined(pn) && sys.svc.players.is_human_player(pn) &&
        sys.svc.stages.stages_left(pn) <= 0)
      finished.push_back(pn);
  return finished;
}

std::string ChoiceText(const System& sys, const std::string& key, const char* fallback) {
  const ThemeResources& theme = sys.svc.theme;
  return theme.has_string("TLPlayerOptions", key) ? theme.get_string("TLPlayerOptions", key)
                                                  : std::string(fallback);
}

// A name that can stand as one file name inside a folder.
bool SafeFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // Refuses both kinds of separator, and two dots anywhere, so a harmless name such as "a..b" is
  // refused as well.
  return name.find_first_of("/\\") == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}

}  // namespace

// The functions hold the system by reference and look at its state when called, not when
// installed. They can be set up before a mode is chosen, but must not be called after the system
// is gone.
void InstallPlayModeServices(System& sys) {
  FunctionRegistry& f = sys.functions;
  f.define_default(fn::Tutorial::On, [&sys] { return ModeIs(sys, "Tutorial"); });
  f.define_default(fn::Tutorial::Prepare, [&sys] { return PrepareTutorial(sys); });
  f.define_default(fn::Workout::On, [&sys] { return ModeIs(sys, "Workout"); });
  // An endless course leads back to the workout's options; every other play mode goes on to the
  // usual choice of music or course.
  f.define_default(fn::Workout::AfterResults, [&sys] {
    if (sys.svc.style.play_mode() == PlayMode::Endless) return std::string(kScreenWorkoutOptions);
    return SelectMusicOrCourse(sys);
  });
  // Without the workout mode nobody has a goal.
  f.define_default(fn::Workout::Progress, [](PlayerNumber) { return std::optional<double>(); });
  f.define_default(fn::Workout::StopCourseEarly, [] { return false; });
  f.define_default(fn::PlayModes::IsBattle, [&sys] {
    const PlayMode mode = sys.svc.style.play_mode();
    return mode == PlayMode::Rave || mode == PlayMode::Battle;
  });
  f.define_default(fn::PlayModes::IsSurvival,
                   [&sys] { return sys.svc.style.play_mode() == PlayMode::Oni; });
  f.define_default(fn::LateJoin::MostStagesLeft, [&sys] { return MostStagesLeft(sys); });
  f.define_default(fn::LateJoin::Finished, [&sys] { return FinishedPlayers(sys); });
  f.define_default(fn::LateJoin::LetFinishedGo, [&sys] {
    // The list is taken before anyone leaves, because it depends on who is joined. The stages
    // remaining are set after that, since the master player may be another one by then.
    const auto finished = FinishedPlayers(sys);
    if (finished.empty()) return false;
    for (PlayerNumber pn : finished) sys.svc.players.unjoin_player(pn);
    // The master player leads the game now.
    sys.global().Stages.Remaining = sys.svc.stages.stages_left(sys.svc.players.master_player());
    return true;
  });
  // Nobody waits to join at the next song before the late-join part is built.
  f.define_default(fn::LateJoin::Forget, [] {});
  f.define_default(fn::PlayModes::Unavailable,
                   [](const std::string&) { return std::optional<std::string>(); });
}

namespace {

std::optional<OptionRowDefinition> StockOptionRow(System& sys, const std::string& name) {
  // This is the one row known here; any other name gets no definition.
  if (name != "TimingWindows") return std::nullopt;
  OptionRowDefinition row;
  row.Name = name;
  row.Choices = {ChoiceText(sys, "TimingWindowsAll", "All Windows"),
                 ChoiceText(sys, "TimingWindowsNoDecentWayOff", "No Decents/Way Offs")};
  // Loading sets the player's windows as well as marking the choice. The list is grown when too
  // short: an empty one in Casual becomes two entries with the second marked. Marks already in the
  // list are not cleared.
  row.LoadSelections = [&sys](const OptionRowDefinition&, Selections list, PlayerNumber pn) {
    const std::size_t choice = LoadTimingWindows(sys, pn);
    if (list.size() <= choice) list.resize(choice + 1, false);
    list[choice] = true;
    return list;
  };
  return row;
}

}  // namespace

// Despite its name this writes: it replaces the player's windows with those of the game mode. The
// number returned is an index into the choices of the TimingWindows row, 0 for all windows and 1
// for the shorter set, so the order of both must change together.
std::size_t LoadTimingWindows(System& sys, PlayerNumber pn) {
  const bool casual = sys.global().GameMode == "Casual";
  SetTimingWindows(sys, pn,
                   casual ? std::array<bool, 5>{true, true, true, false, false}
                          : std::array<bool, 5>{true, true, true, true, true});
  return casual ? 1 : 0;
}

void InstallStockOptionRows(System& sys) {
  sys.functions.define_default(
      fn::CustomOptionRow, [&sys](const std::string& name) { return StockOptionRow(sys, name); });
}

std::optional<OptionRowDefinition> CustomOptionRow(System& sys, const std::string& name) {
  // Goes through the registry instead of calling StockOptionRow, so the definition registered
  // there is the one that answers.
  return sys.functions.call(fn::CustomOptionRow, name);
}

namespace {

constexpr const char* kAvatarsFolder = "/Appearance/Avatars/";

// The first of "<stem>.png", ".jpg", ... among a folder's sorted entries that is a file there and
// reads as a picture: one the pictures' reader cannot read is passed over for the next one.
std::optional<std::string> FirstPicture(const FileSystem& files, const std::string& folder,
                                        const std::vector<std::string>& entries,
                                        const std::string& stem) {
  // The order is the preference: a png wins over a gif with the same stem.
  static constexpr std::array<const char*, 5> kEndings{"png", "jpg", "jpeg", "bmp", "gif"};
  for (const char* ending : kEndings) {
    const std::string name = stem + "." + ending;
    // The binary search needs the entries sorted by plain string order; in an unsorted list it can
    // miss a file that is there. The match is exact, so "avatar.PNG" is not found.
    if (!std::binary_search(entries.begin(), entries.end(), name)) continue;
    std::string path = folder + name;
    if (!files.exists(path) || files.is_dir(path)) continue;
    // When the runtime has no picture reader, the file is accepted without this check.
    if (TextureInfo* pictures = scene::Runtime::Current().textures();
        pictures && !pictures->size(path))
      continue;
    return path;
  }
  return std::nullopt;
}

std::vector<std::string> SortedEntries(const FileSystem& files, const std::string& folder) {
  std::vector<std::string> entries = files.list(folder);
  std::sort(entries.begin(), entries.end());
  return entries;
}

}  // namespace

// The shared folder is listed once, here. One lookup can serve many players without listing it
// again, but does not see pictures added later.
AvatarLookup::AvatarLookup(const System& sys)
    : sys_(sys), avatars_(SortedEntries(sys.svc.files, kAvatarsFolder)) {}

// The profile's own folder comes first, and each stem is tried with all endings before the next,
// so "avatar.gif" beats "profile picture.png". Only then is the shared folder searched by display
// name. A caller that already has the profile folder's listing can pass it, sorted; null has it
// listed here.
std::optional<std::string> AvatarLookup::path(const std::string& profile_dir,
                                              const std::string& display_name,
                                              const std::vector<std::string>* entries) const {
  const FileSystem& files = sys_.svc.files;
  if (!profile_dir.empty()) {
    std::string dir = profile_dir;
    // Paths are made by joining folder and file name directly, so the slash must be there.
    if (dir.back() != '/') dir += '/';
    // Declared outside the block below because the entries pointer still refers to it in the loop.
    std::vector<std::string> listed;
    if (!entries) {
      listed = SortedEntries(files, dir);
      entries = &listed;
    }
    for (const char* name : {"avatar", "profile picture"})
      if (auto path = FirstPicture(files, dir, *entries, name)) return path;
  }
  // The display name is the player's own text: it never leaves the avatars folder.
  if (SafeFileName(display_name))
    if (auto path = FirstPicture(files, kAvatarsFolder, avatars_, display_name)) return path;
  return std::nullopt;
}

std::optional<std::string> GetAvatarPath(const System& sys, const std::string& profile_dir,
                                         const std::string& display_name) {
  // Lists the shared folder on every call; for many players, keep one AvatarLookup and ask it
  // instead.
  return AvatarLookup(sys).path(profile_dir, display_name);
}

std::optional<std::string> GetPlayerAvatarPath(const System& sys, PlayerNumber pn) {
  const auto profile = sys.svc.players.profile(pn);
  if (!profile) return std::nullopt;
  // A profile with an empty folder is still looked up by its display name.
  return GetAvatarPath(sys, profile->dir, profile->display_name);
}

}  // namespace qlv
