/*
 * Offers a play mode that shows the outside event's songs and puts the event's rules on a player's
 * options. The command of the mode's choice sets an environment key and ModeOn reads that key
 * back, so nothing here remembers whether the mode runs. The event's songs are grouped anew from
 * the song list at each call, and both the choice's availability and the wheel's list come from
 * that one grouping. InstallMode publishes the calls in the function registry for the screens to
 * use.
 */
#include "rankings/itl_mode.hpp"

#include "core/later_subsystems.hpp"
#include "core/state_table.hpp"
#include "gameplay/gameplay_layers.hpp"
#include "moneymatch/ranked_options.hpp"
#include "online/context.hpp"
#include "platform/environment.hpp"
#include "platform/files.hpp"
#include "platform/game_options.hpp"
#include "platform/log.hpp"
#include "platform/music_wheel.hpp"
#include "platform/online_client.hpp"
#include "platform/play_style.hpp"
#include "platform/players.hpp"
#include "platform/song_selection.hpp"
#include "platform/songs.hpp"
#include "platform/theme.hpp"
#include "rankings/context.hpp"
#include "rankings/itl.hpp"
#include "rankings/itl_record.hpp"
#include "results/later_subsystems.hpp"
#include "songselect/overlay.hpp"

namespace qlv::rankings::itl {
namespace {

constexpr const char* kStrings = "QLVITL";

std::string Words(const RankingsContext& cx, const char* key) {
  return cx.theme.get_string(kStrings, key);
}

// PlayOnMMod and RestoreSpeed must share this one object: what the first notes about a moved speed
// is what the second needs to put it back.
moneymatch::MovedSpeeds& Moved(const RankingsContext& cx) {
  return cx.part<moneymatch::MovedSpeeds>();
}

}  // namespace

bool ModeOn(const RankingsContext& cx) {
  // An unset key compares as an empty optional, which equals no name, so the mode is off by
  // default.
  return cx.env.env(kModeKey) == std::optional<std::string>(kModeName);
}

bool ModeShown(const RankingsContext& cx) {
  const OnlineClient* client = cx.online.quorlavine;
  return client && client->IsFeatureOn("itl_mode") &&
         cx.style.current_game() == std::optional<std::string>("dance");
}

std::map<std::string, std::vector<const Song*>> Songs(const RankingsContext& cx) {
  const ItlEventInfo event = Event(cx);
  std::map<std::string, std::vector<const Song*>> groups;
  // The folder is left empty and no event file is given, so the group alone decides here; a song
  // that merely appears in a player's event file is not listed.
  for (const Song* song : cx.songs.songs())
    if (song && itl::IsSong(event, {song->group, {}}))
      groups[std::string(song->group)].push_back(song);
  return groups;
}

std::optional<std::string> ModeUnavailable(const RankingsContext& cx) {
  if (Songs(cx).empty()) return Words(cx, "NeedsPacks");
  return std::nullopt;
}

std::string Choice(const RankingsContext& cx) {
  if (ModeUnavailable(cx)) return "name,ITL";
  // The setenv part must spell the key and value that ModeOn compares (kModeKey and kModeName), or
  // the mode would start without its rules.
  return "name,ITL; playmode,Regular; setenv,QLVMode,ITL; screen,ScreenProfileLoad";
}

void ShowSongs(const RankingsContext& cx) {
  const auto groups = Songs(cx);
  if (groups.empty() || !cx.wheel) return;
  std::string list;
  for (const auto& [group, songs] : groups) {
    // A heading line per group, then a line per song: group "ITL Online 2026" gives "---ITL Online
    // 2026" followed by its songs' dirs.
    list += "---" + group + "\n";
    for (const Song* song : songs) list += std::string(song->dir) + "\n";
  }
  // Stopping here keeps the wheel from switching to a list left by an earlier call.
  if (!cx.files.write(kSongsList, list)) {
    cx.log.warn(std::string("The event's songs could not be listed in ") + kSongsList);
    return;
  }
  // The sort changes only once the wheel has taken the file and found songs in it, so the player
  // is not left on an empty wheel.
  if (cx.wheel->set_preferred_songs_file(kSongsList) && cx.wheel->has_preferred_songs())
    cx.wheel->change_sort(WheelSort::Preferred);
}

void KeepNotes(const RankingsContext& cx, PlayerNumber pn) {
  moneymatch::KeepNotes(cx.options, pn);
}

void ApplyRules(const RankingsContext& cx, PlayerNumber pn) {
  KeepNotes(cx, pn);
  if (cx.loaded()) {
    cx.player(pn).ActiveModifiers.TimingWindows = {true, true, true, true, true};
    // The option row's own load function runs after the windows are set, so whatever it reads of
    // them is already the full set; it gets one unselected entry per choice.
    if (const std::optional<OptionRowDefinition> row = CustomOptionRow(cx.system, "TimingWindows");
        row && row->LoadSelections)
      row->LoadSelections(*row, Selections(row->Choices.size(), false), pn);
  }
  moneymatch::KeepRateOfOne(cx.options, false);
  // The rate is held in the global modifiers too, which are there only after loading, so it is set
  // in both places.
  if (cx.loaded() && cx.tl().Global) cx.global().ActiveModifiers.SetMusicRate(1);
}

std::optional<double> PlayOnMMod(const RankingsContext& cx, PlayerNumber pn) {
  return moneymatch::PlayOnMMod(cx.options, Moved(cx), pn);
}

void RestoreSpeed(const RankingsContext& cx, PlayerNumber pn) {
  moneymatch::RestoreSpeed(cx.options, Moved(cx), pn);
}

std::optional<std::string> KeepSpeedForNoCmod(const RankingsContext& cx, PlayerNumber pn) {
  const Song* song = cx.selection.current_song();
  if (!song || !IsNoCmod(song->subtitle)) return std::nullopt;
  // An empty result means no speed was moved, so there is nothing to tell the player.
  const std::optional<double> speed = PlayOnMMod(cx, pn);
  if (!speed) return std::nullopt;
  return FormatPrintf(Words(cx, "NoCmod"), {Value(*speed)});
}

std::optional<std::string> PlayerProblem(const RankingsContext& cx, PlayerNumber pn) {
  const OnlineClient* client = cx.online.quorlavine;
  const std::optional<ProfileInfo> profile = cx.players.profile(pn);
  std::optional<GrooveStatsLinkState> link;
  // A missing client, a missing profile and a profile without an id all leave the link empty,
  // which gives the same answer as an unlinked one.
  if (client && profile && !profile->id.empty())
    link = client->GetProfileGrooveStatsLink(profile->id);
  if (!link || !link->Linked) return Words(cx, "NeedsGrooveStats");
  if (!link->PadPlayer) return Words(cx, "NeedsPadPlayer");
  return std::nullopt;
}

// The lambdas keep the context by reference, so it must outlive the definitions.
void InstallMode(const RankingsContext& cx) {
  FunctionRegistry& f = cx.functions;
  f.define(fn::ITL::ModeOn, [&cx] { return ModeOn(cx); });
  f.define(fn::ITL::ModeShown, [&cx] { return ModeShown(cx); });
  f.define(fn::ITL::ModeUnavailable, [&cx] { return ModeUnavailable(cx); });
  f.define(fn::ITL::Choice, [&cx] { return Choice(cx); });
  f.define(fn::ITL::ShowSongs, [&cx] { ShowSongs(cx); });
  f.define(fn::ITL::ApplyRules, [&cx](PlayerNumber pn) { ApplyRules(cx, pn); });
  f.define(fn::ITL::PlayerProblem, [&cx](PlayerNumber pn) { return PlayerProblem(cx, pn); });
  f.define(fn::ITL::KeepSpeedForNoCmod,
           [&cx](PlayerNumber pn) { return KeepSpeedForNoCmod(cx, pn); });
  f.define(fn::ITL::RestoreSpeed, [&cx](PlayerNumber pn) { RestoreSpeed(cx, pn); });
}

}  // namespace qlv::rankings::itl
