/*
 * Turns a configured screen class into a new screen object, handing each one just the services its
 * constructor takes. The tests run from top to bottom and the first match returns. Nearly all of
 * them compare the class; the joining screens are picked by screen name after every class has
 * failed to match, and the plain screen takes whatever is left. Nothing is kept between calls.
 */
#include "host/screens/make_screen.hpp"

#include "host/screens/attract_screen.hpp"
#include "host/screens/casual_select_screen.hpp"
#include "host/screens/choice_screen.hpp"
#include "host/screens/credits_screen.hpp"
#include "host/screens/edit_menu_screen.hpp"
#include "host/screens/edit_screen.hpp"
#include "host/screens/gameplay_screen.hpp"
#include "host/screens/join_screen.hpp"
#include "host/screens/manage_profiles_screen.hpp"
#include "host/screens/map_controllers_screen.hpp"
#include "host/screens/menu_screen.hpp"
#include "host/screens/options_screen.hpp"
#include "host/screens/profile_screen.hpp"
#include "host/screens/profile_select_screen.hpp"
#include "host/screens/reload_songs_screen.hpp"
#include "host/screens/results_screen.hpp"
#include "host/screens/song_select_screen.hpp"
#include "host/screens/style_select_screen.hpp"
#include "host/screens/test_input_screen.hpp"
#include "host/songs/other_games.hpp"
#include "host/songs/song_library.hpp"

namespace qlv::host {

// Every path returns a new screen, so the caller never gets null, even for a misspelt or empty
// class. Comparisons are exact and case-sensitive: "Gameplay" would not match "gameplay" and would
// fall through to the name test and then the plain screen. The caller owns the result.
std::unique_ptr<HostScreen> MakeScreen(const std::string& screen_class, const std::string& screen,
                                       HostScreenManager& manager,
                                       const HostScreenManager::Parts& p) {
  // These parts are common to all the screens made here. They are gathered before the first test,
  // so the manager's beat is asked for on each call, whichever class is wanted. Designated
  // initializers must follow the order in which the struct declares its fields, so a field moved
  // there has to be moved here too.
  const HostScreen::Parts base{.screens = manager,
                               .clock = p.clock,
                               .display = p.display,
                               .messages = p.messages,
                               .beat = manager.beat()};
  // The screen name, not the class, is handed on to the constructor, here and in every branch
  // below. Two screens configured with one class thus run the same code under different names, and
  // a name-keyed lookup such as the profile manager's texts and settings stays separate for each.
  if (screen_class == "songselect")
    return std::make_unique<SongSelectScreen>(screen,
                                              SongSelectScreen::Parts{.screen = base,
                                                                      .game = p.game,
                                                                      .songs = p.songs,
                                                                      .wheel = p.wheel,
                                                                      .scripting = p.scripting,
                                                                      .log = p.log});
  if (screen_class == "gameplay")
    return std::make_unique<GameplayScreen>(screen, GameplayScreen::Parts{.screen = base,
                                                                          .game = p.game,
                                                                          .gameplay = p.gameplay,
                                                                          .songs = p.songs,
                                                                          .scripting = p.scripting,
                                                                          .profiles = p.profiles,
                                                                          .music = p.music,
                                                                          .touch = p.touch,
                                                                          .sync = p.sync});
  if (screen_class == "options")
    return std::make_unique<OptionsScreen>(screen,
                                           OptionsScreen::Parts{.screen = base,
                                                                .game = p.game,
                                                                .theme = p.theme,
                                                                .option_rows = p.option_rows,
                                                                .log = p.log});
  if (screen_class == "manageprofiles")
    return std::make_unique<ManageProfilesScreen>(
        screen, ManageProfilesScreen::Parts{.screen = base,
                                            .game = p.game,
                                            .theme = p.theme,
                                            .option_rows = p.option_rows,
                                            .profiles = p.profiles,
                                            .prefs = p.prefs,
                                            .dialogs = p.dialogs,
                                            .log = p.log});
  // Shared by the load and save branches below, which build the same type and differ only in the
  // Kind they pass. Profile selection is a separate type with its own parts, as it also takes the
  // game state.
  const HostProfileScreen::Parts profile{.screen = base, .profiles = p.profiles, .log = p.log};
  if (screen_class == "profileload")
    return std::make_unique<HostProfileScreen>(screen, profile, HostProfileScreen::Kind::Load);
  if (screen_class == "profilesave")
    return std::make_unique<HostProfileScreen>(screen, profile, HostProfileScreen::Kind::Save);
  if (screen_class == "profileselect")
    return std::make_unique<ProfileSelectScreen>(
        screen, ProfileSelectScreen::Parts{
                    .screen = base, .game = p.game, .profiles = p.profiles, .log = p.log});
  // A screen that needs no more than the common parts takes them directly, without a parts struct
  // of its own.
  if (screen_class == "results") return std::make_unique<ResultsScreen>(screen, base);
  if (screen_class == "choice")
    return std::make_unique<HostChoiceScreen>(screen, HostChoiceScreen::Parts{base, p.game});
  if (screen_class == "casualselect") return std::make_unique<CasualSelectScreen>(screen, base);
  // Some classes are spelt like screen names, as this one is. It is still the class that is
  // compared, so a screen merely named so, with another class, does not match here.
  if (screen_class == "ScreenTestInput") return std::make_unique<TestInputScreen>(screen, base);
  if (screen_class == "editmenu")
    return std::make_unique<EditMenuScreen>(
        screen, EditMenuScreen::Parts{.screen = base, .game = p.game, .songs = p.songs});
  if (screen_class == "ScreenEdit")
    return std::make_unique<EditScreen>(
        screen, EditScreen::Parts{.screen = base, .game = p.game, .songs = p.songs});
  if (screen_class == "ScreenMapControllers")
    return std::make_unique<MapControllersScreen>(screen, base);
  if (screen_class == "menu") return std::make_unique<MenuScreen>(screen, base);
  if (screen_class == "prompt") return std::make_unique<PromptScreen>(screen, base);
  if (screen_class == "credits")
    return std::make_unique<CreditsScreen>(screen, CreditsScreen::Parts{base, p.theme});
  if (screen_class == "attract")
    return std::make_unique<AttractScreen>(screen, AttractScreen::Parts{base, p.game});
  // Takes the same parts type as the attract screen above, so a field added to that struct has to
  // be supplied in both branches.
  if (screen_class == "rainbow")
    return std::make_unique<RainbowScreen>(screen, AttractScreen::Parts{base, p.game});
  if (screen_class == "styleselect")
    return std::make_unique<StyleSelectScreen>(
        screen, StyleSelectScreen::Parts{
                    .screen = base, .game = p.game, .scripting = p.scripting, .log = p.log});
  if (screen_class == "reloadsongs")
    return std::make_unique<ReloadSongsScreen>(screen,
                                               ReloadSongsScreen::Parts{.screen = base,
                                                                        .songs = p.songs,
                                                                        .other_games = p.othergames,
                                                                        .theme = p.theme,
                                                                        .log = p.log});
  // The name counts only once no class has matched. A screen named "ScreenTitleMenu" with the
  // class "menu" has already become a MenuScreen above; with an unknown class it becomes a
  // JoinScreen here. A new class test must therefore stand above this line to win over the name.
  if (screen == "ScreenPressStart" || screen == "ScreenTitleMenu" || screen == "ScreenTitleJoin")
    return std::make_unique<JoinScreen>(screen, JoinScreen::Parts{base, p.game});
  // The fallback for any class and name not matched above; it gets the common parts only.
  return std::make_unique<HostScreen>(screen, base);
}

}  // namespace qlv::host
