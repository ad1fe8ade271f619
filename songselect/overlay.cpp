/*
 * Builds the overlay of song selection and course selection and answers the messages that reach
 * it. SongSelectOverlay restores the players' stored options, adds the pieces in drawing order,
 * then hangs its handlers on the overlay frame. Joins and profile changes load a guest where the
 * profile is not persistent, then apply the player's mods and the ITL rules. Many pieces hang on
 * overridable functions, which are looked up before they are called, so a missing definition
 * leaves its piece out. InstallSongSelectOverlay registers the builder for each screen.
 */
#include "songselect/overlay.hpp"

#include "core/game_mode.hpp"
#include "core/later_subsystems.hpp"
#include "core/notefield.hpp"
#include "core/player_options.hpp"
#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "core/utilities.hpp"
#include "look/chrome.hpp"
#include "look/glow_text.hpp"
#include "look/layouts.hpp"
#include "look/look.hpp"
#include "platform/multiplayer.hpp"
#include "players/player_option_rows.hpp"
#include "players/profile_settings.hpp"
#include "scene/quad.hpp"
#include "songselect/banner.hpp"
#include "songselect/chart_details.hpp"
#include "songselect/chart_pane.hpp"
#include "songselect/chart_preview.hpp"
#include "songselect/course_contents.hpp"
#include "songselect/description.hpp"
#include "songselect/difficulty_grid.hpp"
#include "songselect/favorites.hpp"
#include "songselect/overlay_shared.hpp"
#include "songselect/search_bar.hpp"
#include "songselect/small_layers.hpp"
#include "songselect/song_search_entry.hpp"
#include "songselect/sync_check.hpp"
#include "songselect/test_input.hpp"
#include "songselect/wheel_menu_card.hpp"

namespace qlv {
namespace {

// InstallSongSelectOverlay registers one overlay layer for each name here.
constexpr const char* kScreens[] = {kScreenSelectMusic, kScreenSelectCourse};

// A question nobody has defined is answered no, so callers need no lookup of their own.
bool Ask(const System& sys, Overridable<bool()> f) {
  const std::function<bool()>* fn = sys.functions.find(f);
  return fn && (*fn)();
}

bool ItlOn(const System& sys) {
  return Ask(sys, fn::ITL::ModeOn);
}

// Does nothing unless the mode is on, so callers may use it for any player at any time.
void ApplyItlRules(System& sys, PlayerNumber pn) {
  if (ItlOn(sys) && sys.functions.find(fn::ITL::ApplyRules))
    sys.functions.call(fn::ITL::ApplyRules, pn);
}

// A side without a profile counts as not persistent, which makes the callers load a guest for it.
bool Persistent(const System& sys, PlayerNumber pn) {
  const std::optional<ProfileInfo> profile = sys.svc.players.profile(pn);
  return profile && profile->persistent;
}

// A join or a profile set mid-screen: the player's options put into effect.
void TakePlayer(System& sys, PlayerNumber pn) {
  // The guest is loaded before the mods are applied; the other way round, ApplyMods would run
  // ahead of the guest's settings.
  if (!Persistent(sys, pn)) LoadGuest(sys, pn);
  ApplyMods(sys, pn);
  ApplyItlRules(sys, pn);
}

void OnScreen(System& sys, scene::Actor& overlay) {
  // Queued ahead of the mode test, so waiting players are let in whether or not the mode is on.
  overlay.queuecommand("JoinWaiting");
  if (!ItlOn(sys)) return;
  if (sys.functions.find(fn::ITL::ShowSongs)) sys.functions.call(fn::ITL::ShowSongs);
  for (PlayerNumber pn : kPlayers) {
    if (!sys.svc.players.is_human_player(pn)) continue;
    ApplyItlRules(sys, pn);
    if (!sys.functions.find(fn::ITL::PlayerProblem)) continue;
    if (std::optional<std::string> problem = sys.functions.call(fn::ITL::PlayerProblem, pn)) {
      const std::optional<ProfileInfo> profile = sys.svc.players.profile(pn);
      // Without a profile the message opens with the side's short name instead of a player's.
      const std::string who = profile ? profile->display_name : std::string(ShortName(pn));
      SM(sys, who + ": " + *problem);
    }
  }
}

std::unique_ptr<scene::Frame> InfoColumn(System& sys, const std::string& screen) {
  auto column = std::make_unique<scene::Frame>(scene::Frame::make().name("InfoColumn"));
  // The pieces are added to a column that is already placed, and all of them move with it.
  SSMLayout::PlaceColumn(sys, *column);
  column->add(InfoFramePanel(sys));
  column->add(ChartPanes(sys));
  column->add(ChartDetails(sys, screen));
  // In course mode the course contents list takes the grid's place.
  if (sys.svc.style.is_course_mode())
    column->add(CourseContentsList(sys));
  else
    column->add(DifficultyGrid(sys));
  column->add(SongDescription(sys));
  column->add(BannerBlock(sys));
  return column;
}

}  // namespace

// Sides nobody plays are skipped, so their options stay as they are.
void RestorePlayerModifiers(System& sys) {
  for (PlayerNumber pn : kPlayers) {
    if (sys.svc.players.is_human_player(pn)) RestoreStoredOptions(sys, pn);
  }
}

std::unique_ptr<scene::Frame> SongSelectOverlay(System& sys, const std::string& screen) {
  // This comes before any piece is built, so a piece that reads the options while being built
  // finds the restored ones.
  RestorePlayerModifiers(sys);
  auto overlay = std::make_unique<scene::Frame>(scene::Frame::make().name("Overlay"));
  const double w = sys.svc.display.width(), h = sys.svc.display.height();
  // The pieces without anything to see come first, so their work runs before any other's.
  overlay->add(PreserveMenuTimer(sys));
  overlay->add(AutoSetStyle(sys));
  overlay->add(ChosenDifficulty(sys));
  overlay->add(RemotePreview(sys));
  overlay->add(SongSelectSounds(sys));
  overlay->add(MusicWheelAnimation(sys));
  overlay->add(InfoColumn(sys, screen));
  if (IsPortraitScreen(sys)) {
    overlay->add(scene::Quad::make()
                     .name("SearchBand")
                     .size(w, SSMLayout::SearchHeight(sys) + 12)
                     .xy(w / 2, SSMLayout::SearchY(sys))
                     .diffuse(Look::Colors.Night)
                     .diffusealpha(0.85));
  }
  // The previews need both room in the layout and an engine that offers them. Both sides get a
  // column here, whoever is playing.
  if (SSMLayout::PreviewWidth(sys) > 0 && sys.svc.notefield_previews) {
    overlay->add(ChartPreviewColumn(sys, PlayerNumber::P1));
    overlay->add(ChartPreviewColumn(sys, PlayerNumber::P2));
  }
  // A live money match's turns and strip, where the money matches give a layer.
  std::unique_ptr<scene::Actor> match;
  if (sys.functions.find(fn::MoneyMatch::SongSelectLayer))
    match = sys.functions.call(fn::MoneyMatch::SongSelectLayer);
  // The function may be undefined or return nothing; in both cases an empty frame of the same name
  // takes the layer's place in the order.
  if (match)
    overlay->add(std::move(match));
  else
    overlay->add(scene::Frame::make().name("MoneyMatch"));
  // While devices play together, the session's banner, as the engine loads it by name.
  if (sys.svc.multiplayer && sys.svc.multiplayer->IsActive())
    if (std::unique_ptr<scene::Actor> session = Look::LoadGraphic(sys, screen, "Multiplayer"))
      overlay->add(std::move(session));
  overlay->add(SearchBar(sys));
  // A null result means the piece does not apply here. It must not be added, so this and the two
  // optional overlays below are tested first.
  if (std::unique_ptr<scene::Frame> button = MenuButton(sys)) overlay->add(std::move(button));
  overlay->add(WheelMenu(sys));
  if (std::unique_ptr<scene::Frame> test = TestInputOverlay(sys)) overlay->add(std::move(test));
  if (std::unique_ptr<scene::Frame> sync = SyncCheckOverlay(sys)) overlay->add(std::move(sync));
  overlay->add(SongSearchResults(sys));
  if (sys.functions.find(fn::Rankings::ArrowCloudBoard))
    if (std::unique_ptr<scene::Actor> board = sys.functions.call(fn::Rankings::ArrowCloudBoard))
      overlay->add(std::move(board));
  // Asked once while the overlay is built, so a workout switched on later shows its hint only
  // after a rebuild.
  if (Ask(sys, fn::Workout::On)) {
    auto& hint =
        overlay->add(Look::GlowText({.font = Look::Fonts.Wide16,
                                     .text = sys.svc.theme.get_string("QLVWorkout", "BackHint"),
                                     .color = Look::Colors.Text,
                                     .glow = Look::Colors.Green,
                                     .glow_alpha = 0.5,
                                     .zoom = 0.7,
                                     .Name = "WorkoutHint"}));
    hint.xy(w / 2, h - 16).draworder(101);
    hint.on("Off", [](scene::Actor& self) { self.linear(0.1).diffusealpha(0); });
  }

  overlay->on("Init", [&sys](scene::Actor&) {
    sys.global().GameplayReloadCheck = false;
    generateFavoritesForMusicWheel(sys);
    GlobalModifiers& mods = sys.global().ActiveModifiers;
    // The rate keeps its value; the call is made for what setting it does, not to change it.
    mods.SetMusicRate(mods.MusicRate());
  });
  overlay->on("On", [&sys](scene::Actor& self) { OnScreen(sys, self); });
  overlay->on("JoinWaiting", [&sys](scene::Actor&) {
    if (sys.functions.find(fn::LateJoin::JoinWaiting))
      sys.functions.call(fn::LateJoin::JoinWaiting);
  });
  overlay->on("Reload", [&sys](scene::Actor&) { sys.svc.screens.go_to(kScreenReloadSSM); });
  // The same work as TakePlayer, with the favourites generated again once a guest, if needed, is
  // loaded and before the mods are applied. A message that names no player is ignored.
  overlay->on("PlayerProfileSet", [&sys](scene::Actor&, const Value& params) {
    const std::optional<PlayerNumber> pn = MessagePlayer(params);
    if (!pn) return;
    if (!Persistent(sys, *pn)) LoadGuest(sys, *pn);
    generateFavoritesForMusicWheel(sys);
    ApplyMods(sys, *pn);
    ApplyItlRules(sys, *pn);
  });
  // Only layouts that depend on who plays need rebuilding. The short sleep puts the reload after
  // the current message, not in the middle of its handling.
  auto reload_soon = [&sys](scene::Actor& self) {
    if (SSMLayout::DependsOnPlayers(sys)) self.sleep(0.1).queuecommand("Reload");
  };
  overlay->on("PlayerJoined", [&sys, reload_soon](scene::Actor& self, const Value& params) {
    if (const std::optional<PlayerNumber> pn = MessagePlayer(params)) TakePlayer(sys, *pn);
    reload_soon(self);
  });
  // Leaving needs no options applied, so the rebuild alone is enough.
  overlay->on("PlayerUnjoined", reload_soon);
  // Unlike a join, this reloads whatever the layout.
  overlay->on("ReloadScreenForMemoryCards",
              [](scene::Actor& self) { self.sleep(0.1).queuecommand("Reload"); });
  overlay->on("Code", [&sys](scene::Actor& self, const Value& params) {
    const std::string name = params.get("Name").to_plain_text();
    if (name == "Favorite1" || name == "Favorite2") {
      // Both favourite codes do the same thing, and the player comes from the message, not from
      // the code's name.
      if (const std::optional<PlayerNumber> pn = MessagePlayer(params))
        addOrRemoveFavorite(sys, *pn);
    } else if (name == "SortMenu") {
      // While a money-match notice shows, the menu's button opens its match instead.
      if (!Ask(sys, fn::MoneyMatch::OpenNotice)) self.queuecommand("DirectInputToSortMenu");
    } else if (name == "EscapeFromEventMode") {
      sys.svc.screens.go_back();
    }
  });
  return overlay;
}

void InstallSongSelectOverlay(System& sys) {
  for (const char* screen : kScreens) {
    // The builder runs later, so it captures its own copy of the name, which also tells
    // SongSelectOverlay which screen it is building for.
    const std::string name = screen;
    sys.keep(sys.svc.screens.add_layer(name, ScreenLayer::Overlay,
                                       [&sys, name] { return SongSelectOverlay(sys, name); }));
  }
}

}  // namespace qlv
