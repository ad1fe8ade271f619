/*
 * Reads the platform's state for the plain event functions and keeps their results in the player's
 * event file. Record and TakeUnlocks start from the client's record of the last song, load the
 * file afresh, change the data in memory and save when the data function reports a change, so no
 * copy of the file lives between calls. A file that does not parse is loaded as empty data with a
 * flag, and Save goes by that flag to move the old file aside before writing.
 */
#include "rankings/itl_record.hpp"

#include "online/context.hpp"
#include "platform/calendar.hpp"
#include "platform/files.hpp"
#include "platform/game_options.hpp"
#include "platform/log.hpp"
#include "platform/online_client.hpp"
#include "platform/play_style.hpp"
#include "platform/players.hpp"
#include "platform/song_selection.hpp"
#include "platform/songs.hpp"
#include "platform/stages.hpp"
#include "platform/theme.hpp"
#include "rankings/context.hpp"
#include "results/later_subsystems.hpp"

namespace qlv::rankings::itl {
namespace {

constexpr const char* kStrings = "QLVITL";

OnlineClient* Client(const RankingsContext& cx) {
  return cx.online.quorlavine;
}

// The last song's record as the client keeps it, as JSON; null without one.
Json LastSong(const RankingsContext& cx, PlayerNumber pn) {
  const OnlineClient* client = Client(cx);
  return client ? ToJson(client->GetLastSong(pn)) : Json();
}

// Returns null for a value that is no object as well as for a missing key, so the empty result of
// LastSong can be passed in unchecked. The pointer leads into `object` and must not outlive it.
const Json* Member(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// The QLVITL string of a reason this game names.
const char* KeyOf(ItlProblem problem) {
  switch (problem) {
    case ItlProblem::Rate:
      return "ProblemRate";
    case ItlProblem::NoMines:
      return "ProblemNoMines";
    case ItlProblem::TimingWindows:
      return "ProblemJudgments";
    case ItlProblem::CmodOnNoCmod:
      return "ProblemCmod";
    case ItlProblem::Service:
      // Service has no key because Problems shows the service's own text for it and does not look
      // up a string.
      break;
  }
  return "";
}

}  // namespace

std::string AsideName(const std::string& file) {
  // Splitting at the last dot keeps the extension at the end; a name without a dot, such as
  // "ITL2026", becomes "ITL2026.unreadable".
  const std::size_t dot = file.rfind('.');
  return dot == std::string::npos ? file + ".unreadable"
                                  : file.substr(0, dot) + ".unreadable" + file.substr(dot);
}

ItlEventInfo Event(const RankingsContext& cx) {
  const OnlineClient* client = Client(cx);
  return EventOf(client ? ToJson(client->GetConfig()) : Json());
}

std::string FolderOf(const Song& song) {
  // A dir of "Group/Title" gives "/Songs/Group/Title/". The event file maps songs by this text, so
  // a change of form would lose the entries already there.
  return "/Songs/" + std::string(song.dir) + "/";
}

// Three results matter to callers: no folder (nothing can be saved), a folder with empty data (no
// file yet), and a folder with the unreadable flag set.
ItlFile Load(const RankingsContext& cx, PlayerNumber pn) {
  ItlFile file{EmptyEventFile(), std::nullopt, false};
  const std::optional<ProfileInfo> profile = cx.players.profile(pn);
  if (!profile || !profile->persistent || profile->dir.empty()) return file;
  std::string folder = profile->dir;
  if (!folder.ends_with('/')) folder += '/';
  file.folder = folder;
  const std::optional<std::string> text = cx.files.read(folder + Event(cx).file);
  if (!text) return file;
  if (std::optional<Json> data = ReadEventFile(*text))
    file.data = std::move(*data);
  else
    file.unreadable = true;
  return file;
}

// The flag in `file` stays set afterwards, so one Load is meant for one Save: saving the same
// unreadable ItlFile twice would try to move the newly written file aside.
bool Save(const RankingsContext& cx, const ItlFile& file) {
  if (!file.folder) return false;
  const std::string name = Event(cx).file;
  const std::string path = *file.folder + name;
  if (file.unreadable) {
    const std::string aside = *file.folder + AsideName(name);
    // The rename must come before the write, which would otherwise replace the text that did not
    // read.
    if (!cx.files.rename(path, aside)) {
      cx.log.warn("The event file " + path +
                  " did not read and could not be kept aside, so it is not written over");
      return false;
    }
    cx.log.warn("The event file " + path + " did not read; kept aside as " + aside);
  }
  if (cx.files.write(path, file.data.dump(2))) return true;
  cx.log.warn("The event file " + path + " could not be written");
  return false;
}

bool IsSong(const RankingsContext& cx, const Song* song, const Json* data) {
  if (!song) return false;
  // ItlSong holds views, so the folder needs a variable that lives through the call.
  const std::string folder = FolderOf(*song);
  return itl::IsSong(Event(cx), {song->group, folder}, data);
}

std::vector<std::string> Problems(const RankingsContext& cx, PlayerNumber pn) {
  const Json last = LastSong(cx, pn);
  const Json* service = Member(last, "GrooveStatsProblems");
  const PlayerOptions& preferred = cx.options.player_options(pn, ModsLevel::Preferred);
  const Song* song = cx.selection.current_song();
  ItlPlayConditions play;
  play.service_problems = service && service->is_string() ? service->get<std::string>() : "";
  play.music_rate = cx.options.song_options(ModsLevel::Song).music_rate;
  play.no_mines = preferred.on("NoMines");
  // Before loading, the five windows keep their default of true and raise no problem.
  if (cx.loaded()) play.timing_windows = cx.player(pn).ActiveModifiers.TimingWindows;
  play.no_cmod_song = song && IsNoCmod(song->subtitle);
  play.cmod = preferred.speed_type == 'C';
  std::vector<std::string> words;
  // ProblemsOf decides which reasons apply and their order; here each one becomes the words to
  // show.
  for (ItlProblem problem : ProblemsOf(play))
    words.push_back(problem == ItlProblem::Service ? play.service_problems
                                                   : cx.theme.get_string(kStrings, KeyOf(problem)));
  return words;
}

void Record(const RankingsContext& cx, PlayerNumber pn) {
  const Song* song = cx.selection.current_song();
  const Steps* steps = cx.selection.current_steps(pn);
  const Json last = LastSong(cx, pn);
  const Json* judgments = Member(last, "Judgments");
  if (!song || !steps || !judgments || !judgments->is_object() || cx.style.is_course_mode() ||
      cx.style.current_game() != std::optional<std::string>("dance"))
    return;
  // The file is read after the cheaper checks, so a course or a game other than dance costs no
  // disk access.
  ItlFile file = Load(cx, pn);
  // Data from an unreadable file is empty and maps no folders, so the song then has to be
  // recognised by its group alone.
  if (!file.folder || !IsSong(cx, song, file.unreadable ? nullptr : &file.data) ||
      cx.stages.current_stage_stats(pn).failed || !Problems(cx, pn).empty())
    return;
  ItlPlay play;
  // This points into `last`, which must stay alive until RecordPlay returns.
  play.judgments = judgments;
  play.worth = ChartPoints(steps->chart_name);
  play.used_cmod = cx.options.player_options(pn, ModsLevel::Preferred).speed_type == 'C';
  play.no_cmod = IsNoCmod(song->subtitle);
  play.date = cx.calendar.today().text();
  if (RecordPlay(file.data, FolderOf(*song), play)) Save(cx, file);
}

void TakeUnlocks(const RankingsContext& cx, PlayerNumber pn) {
  const Json last = LastSong(cx, pn);
  const Json* reply = Member(last, "GrooveStatsReply");
  if (!reply) return;
  ItlFile file = Load(cx, pn);
  if (!file.folder) return;
  // Unlike Record, this asks neither for a pass nor for Problems: the quests completed in the
  // reply decide alone.
  if (TakeUnlocksFrom(file.data, *reply)) Save(cx, file);
}

std::optional<double> SavedEx(const RankingsContext& cx, PlayerNumber pn, const Song* song) {
  if (!song) return std::nullopt;
  // Without a profile or a file the data has empty maps, so no score is found.
  return SavedExOf(Load(cx, pn).data, FolderOf(*song));
}

bool IsLocked(const RankingsContext& cx, PlayerNumber pn, const Song* song) {
  if (!song) return false;
  const ItlEventInfo event = Event(cx);
  const std::string folder = FolderOf(*song);
  // Tested first against empty data: a song that is not locked even with nothing unlocked cannot
  // be locked by the player's file, so the file need not be read.
  if (!IsLockedIn(event, EmptyEventFile(), folder)) return false;
  return IsLockedIn(event, Load(cx, pn).data, folder);
}

void InstallEvent(const RankingsContext& cx) {
  cx.functions.define(fn::ITL::Record, [&cx](PlayerNumber pn) { Record(cx, pn); });
  cx.functions.define(fn::ITL::TakeUnlocks, [&cx](PlayerNumber pn) { TakeUnlocks(cx, pn); });
}

}  // namespace qlv::rankings::itl
