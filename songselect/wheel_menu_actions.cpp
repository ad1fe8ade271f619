/*
 * Carries out the button a player chose in the wheel menu. ChooseMenuItem silences the preview
 * music, plays the start sound and picks one branch, first by the button's kind and then by its
 * name. A branch acts on the wheel, the style or the profiles through the services, or leaves a
 * value in sys.product and moves on to a screen or an overlay that reads it. The menu is closed by
 * a command sent to its parent, whose handler in the card returns the input; a branch that sends
 * none leaves the menu as it is.
 */
#include "songselect/wheel_menu_actions.hpp"

#include <cctype>

#include "core/screen_flow.hpp"
#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "core/utilities.hpp"
#include "platform/services.hpp"
#include "players/offline_client.hpp"
#include "scene/frame.hpp"
#include "scene/sound.hpp"
#include "songselect/favorites.hpp"
#include "songselect/preview.hpp"

namespace qlv {
namespace {

// A menu without a parent stands in for its own overlay, so the callers use the result without a
// null check.
scene::Actor* OverlayOf(scene::Actor& menu) {
  return menu.parent() ? static_cast<scene::Actor*>(menu.parent()) : &menu;
}

void QueueOnOverlay(scene::Actor& menu, const char* command) {
  OverlayOf(menu)->queuecommand(command);
}

// Played rather than queued, so the input is back and the card hidden before the caller goes on to
// another screen.
void GiveBackNow(scene::Actor& menu) {
  OverlayOf(menu)->playcommand("DirectInputToEngine");
}

PlayerNumber Other(PlayerNumber pn) {
  return pn == PlayerNumber::P1 ? PlayerNumber::P2 : PlayerNumber::P1;
}

int Humans(const System& sys) {
  int n = 0;
  for (PlayerNumber pn : kPlayers) n += sys.svc.players.is_human_player(pn) ? 1 : 0;
  return n;
}

// Loads the preferred-song list; when it holds songs the wheel shows it and the input goes back.
bool ShowPreferred(System& sys, scene::Actor& menu, const std::string& path) {
  MusicWheel* wheel = sys.svc.wheel;
  if (!wheel) return false;
  // The list has to be loaded before it can be asked for songs. When it holds none, the sort stays
  // as it was and the menu stays open.
  wheel->set_preferred_songs_file(path);
  if (!wheel->has_preferred_songs()) return false;
  QueueOnOverlay(menu, "DirectInputToEngine");
  wheel->change_sort(WheelSort::Preferred);
  return true;
}

// Only a persistent profile with a folder counts. Without one, choosing a personal playlist does
// nothing further.
std::optional<std::string> ProfileDir(const System& sys, PlayerNumber pn) {
  const std::optional<ProfileInfo> profile = sys.svc.players.profile(pn);
  if (!profile || !profile->persistent || profile->dir.empty()) return std::nullopt;
  return profile->dir;
}

void ReloadPreferences(System& sys) {
  sys.svc.theme.reload_metrics();
}

void SetPreferredStyle(System& sys, const char* value) {
  if (ThemePrefService* prefs = sys.svc.theme_prefs) {
    prefs->set("PreferredStyle", Value(std::string(value)));
    prefs->save();
  }
  ReloadPreferences(sys);
}

void KeepMenuTimer(System& sys, scene::Actor& menu) {
  if (EnginePrefBool(sys, "MenuTimer")) OverlayOf(menu)->playcommand("ShowPressStartForOptions");
}

// The two preference writes are separate steps. With "auto" stored, choosing "Double" leaves
// "none", while choosing "All" writes "none" and then "auto" again. With another value stored,
// "Double" leaves it alone.
void ChangeStyle(System& sys, scene::Actor& menu, const std::string& entry) {
  KeepMenuTimer(sys, menu);
  if (ThemePrefText(sys, "PreferredStyle") == "auto") SetPreferredStyle(sys, "none");
  if (entry == "All") SetPreferredStyle(sys, "auto");
  const std::string style =
      NewStyleName(entry, sys.svc.style.current_game().value_or(""), Humans(sys));
  sys.svc.style.set_style(style);
  sys.svc.screens.go_to(kScreenReloadSSM);
}

void ChangePlayMode(System& sys, scene::Actor& menu, const std::string& entry) {
  // The new mode picks anew: neither the song nor the course of the old one goes on.
  sys.svc.selection.set_current_song(nullptr);
  sys.svc.selection.clear_current_course();
  // Any entry other than "Nonstop" gives regular play.
  sys.svc.style.change_play_mode(entry == "Nonstop" ? PlayMode::Nonstop : PlayMode::Regular);
  KeepMenuTimer(sys, menu);
  sys.svc.screens.go_to(kScreenReloadSSM);
}

// The flag makes a second choice return at once while a switch is under way. Profiles are saved
// before the command is queued, so the saves come ahead of profile selection opening.
void SwitchProfile(System& sys, scene::Actor& menu) {
  GlobalRecord& global = sys.global();
  if (global.FastProfileSwitchInProgress) return;
  global.FastProfileSwitchInProgress = true;
  const bool card = sys.svc.memory_cards && (sys.svc.memory_cards->CardName(PlayerNumber::P1) ||
                                             sys.svc.memory_cards->CardName(PlayerNumber::P2));
  if (card && sys.svc.wheel)
    if (const std::optional<std::string> open = sys.svc.wheel->open_section())
      sys.svc.wheel->toggle_section(*open);
  if (Profiles* profiles = sys.svc.profiles) {
    profiles->save_player_profiles();
    profiles->save_machine_profile();
  }
  QueueOnOverlay(menu, "DirectInputToEngineForSelectProfile");
}

// An empty favourites record gives the general message. A missing path, or a file from which the
// wheel gets no songs, gives the one with the player's name, and the menu stays open.
void Preferred(System& sys, scene::Actor& menu, PlayerNumber pn) {
  if (sys.player(pn).Favorites.empty()) {
    SM(sys, Value(std::string("No Favorites Available")));
    return;
  }
  const std::optional<std::string> path = getFavoritesPath(sys, pn);
  if (!path || !ShowPreferred(sys, menu, *path))
    SM(sys, Value(std::string(ShortName(pn)) + " has no favorites!"));
}

// The current song's group wins. Without a song, a section row names a pack only while the wheel
// is sorted by group; under another sort its text is some other heading, so nothing is returned.
std::optional<std::string> RankingsPack(const System& sys) {
  if (const Song* song = sys.svc.selection.current_song()) return song->group;
  const MusicWheel* wheel = sys.svc.wheel;
  if (!wheel || wheel->sort() != WheelSort::Group) return std::nullopt;
  const WheelRow* row = wheel->chosen();
  if (row && row->kind == WheelRowKind::Section) return row->text;
  return std::nullopt;
}

void PlayStart(scene::Actor& menu) {
  if (auto* frame = dynamic_cast<scene::Frame*>(&menu))
    if (auto* sound = frame->child_as<scene::Sound>("StartSound")) sound->play();
}

}  // namespace

// The entry is put in lower case, then adjusted for the game: "Single" in techno gives "single8",
// "Double" in vpx gives "double10", and "All" with two players gives "versus". The cast to
// unsigned char is needed because tolower is undefined for negative values.
std::string NewStyleName(const std::string& entry, const std::string& game, int humans) {
  std::string style;
  for (char c : entry) style += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (entry == "All") style = humans == 1 ? "single" : "versus";
  if (game == "techno") style += "8";
  if (game == "vpx" && style == "double") style = "double10";
  return style;
}

// Kinds are tested before names, so a playlist that happens to be called "SongSearch" still loads
// as a playlist. A name that matches no branch does nothing beyond the music stop and the sound.
void ChooseMenuItem(System& sys, scene::Actor& menu, const SortMenuFocus& focus,
                    PlayerNumber player) {
  stop_music(sys);
  PlayStart(menu);
  const std::string name = focus.sort_by  ? *focus.sort_by
                           : focus.change ? *focus.change
                                          : focus.new_overlay.value_or("");
  ScreenManager& screens = sys.svc.screens;
  if (focus.kind == "SortBy") {
    Value params = Value::table();
    params.as_table().set("order", Value(name));
    sys.svc.messages.broadcast("Sort", params);
    sys.svc.messages.broadcast("ResetHeaderText");
    QueueOnOverlay(menu, "DirectInputToEngine");
  } else if (focus.kind == "PersonalPlaylist") {
    // The folder is joined without a slash, so it has to end in one; the theme's folder in the
    // next branch gets its slash here.
    if (const std::optional<std::string> dir = ProfileDir(sys, player))
      ShowPreferred(sys, menu, *dir + "Playlists/" + name + ".txt");
  } else if (focus.kind == "MachinePlaylist") {
    ShowPreferred(sys, menu, sys.svc.theme.folder_path() + "/Other/Playlists/" + name + ".txt");
  } else if (focus.kind == "ChangePlayMode") {
    ChangePlayMode(sys, menu, name);
  } else if (focus.kind == "ChangeStyle") {
    ChangeStyle(sys, menu, name);
  } else if (name == "GoBack") {
    QueueOnOverlay(menu, "DirectInputToEngine");
  } else if (name.starts_with("Category")) {
    Value params = Value::table();
    params.as_table().set("Category", Value(name));
    // Choosing the open category's own button comes here too, and the toggle then closes it.
    menu.playcommand("ToggleCategory", params);
  } else if (name == "TestInput") {
    menu.queuecommand("DirectInputToTestInput");
  } else if (name == "ArrowCloudBoard") {
    const std::optional<ArrowCloudState> mine = Quorlavine(sys).GetArrowCloud(player);
    // Set before the command is queued, because its handler reads the player from here. If P1
    // chooses without being linked and allowed, P2's board is asked for.
    sys.product.ArrowCloudBoardPlayer =
        mine && mine->Linked && mine->Allowed ? player : Other(player);
    menu.queuecommand("DirectInputToArrowCloudBoard");
  } else if (name == "SyncCheck" || name == "PackSyncCheck") {
    sys.product.SyncCheckAsked =
        ProductValues::SyncCheckAsk{player, name == "PackSyncCheck" ? "pack" : "chart"};
    menu.queuecommand("DirectInputToSyncCheck");
  } else if (name == "QuorlavineLibrary") {
    GiveBackNow(menu);
    sys.product.LibraryBack = kScreenSelectMusic;
    screens.go_to(kScreenQuorlavineLibrary);
  } else if (name == "QuorlavineRankings") {
    GiveBackNow(menu);
    sys.product.RankingsBack = SelectMusicOrCourse(sys);
    sys.product.RankingsPack = RankingsPack(sys);
    screens.go_to(kScreenQuorlavineRankings);
  } else if (name == "QuorlavineMoneyMatches") {
    GiveBackNow(menu);
    // The function is looked up first because nothing may have defined it; the menu is closed
    // either way.
    if (sys.functions.find(fn::MoneyMatch::Open))
      sys.functions.call(fn::MoneyMatch::Open, SelectMusicOrCourse(sys));
  } else if (name == "SongSearch") {
    QueueOnOverlay(menu, "DirectInputToEngineForSongSearch");
  } else if (name == "LoadNewSongs") {
    GiveBackNow(menu);
    screens.set_new_screen(kReloadSongsScreen);
  } else if (name == "SwitchProfile") {
    SwitchProfile(sys, menu);
  } else if (name == "AddFavorite") {
    addOrRemoveFavorite(sys, player);
    QueueOnOverlay(menu, "DirectInputToEngine");
    if (MusicWheel* wheel = sys.svc.wheel) {
      // One step on and one back leave the wheel on the row it was on, and halt ends the motion.
      wheel->move(1);
      wheel->move(-1);
      wheel->halt();
    }
  } else if (name == "PracticeMode") {
    screens.go_to(kScreenPractice);
  } else if (name == "Preferred") {
    Preferred(sys, menu, player);
  } else if (name == "SetSummary") {
    screens.go_to("ScreenEvaluationSummarySet");
  }
}

}  // namespace qlv
