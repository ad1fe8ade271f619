/*
 * Hands the players' set-up functions to the system's load order as named steps, each tied to a
 * phase: Definitions for functions, rows and codes, Screens for what builds on screens. Steps
 * given Repeat::Once are marked to run a single time; the others take the default of add. The
 * client step wraps its call in a lambda because Quorlavine returns a reference, and the call
 * matters only for creating the client.
 */
#include "players/load_steps.hpp"

#include "core/system.hpp"
#include "players/later_subsystems.hpp"
#include "players/offline_client.hpp"
#include "players/options_screen.hpp"
#include "players/pad_icon.hpp"
#include "players/player_option_rows.hpp"
#include "players/profile_screens.hpp"
#include "players/profile_select.hpp"
#include "players/profile_settings.hpp"
#include "players/row_previews.hpp"
#include "players/sign_in.hpp"
#include "players/style_select.hpp"

namespace qlv {

void RegisterPlayersLoadSteps(System& sys) {
  constexpr Subsystem players = Subsystem::Players;
  // Registered ahead of the other players' steps, since these are the fallback answers that the
  // rest of the players' code may call.
  sys.load_steps.add(players, LoadPhase::Definitions, "PlayersLaterSubsystems",
                     DefinePlayersLaterSubsystems);
  // The client is made at once, so that it hears a card presented before anyone asks it.
  sys.load_steps.add(
      players, LoadPhase::Definitions, "OnlineClient", [](System& s) { Quorlavine(s); },
      Repeat::Once);
  sys.load_steps.add(players, LoadPhase::Definitions, "OptionRows", InstallOptionRows);
  // Marked Once, unlike the rows just above: a step's repeat setting is its own, so check it for
  // each step added or moved.
  sys.load_steps.add(players, LoadPhase::Definitions, "OptionRowSource", InstallOptionRowSource,
                     Repeat::Once);
  sys.load_steps.add(players, LoadPhase::Definitions, "RowGraphics",
                     RowPreviews::InstallRowGraphics, Repeat::Once);
  sys.load_steps.add(players, LoadPhase::Definitions, "ProfileHooks", InstallProfileHooks,
                     Repeat::Once);
  sys.load_steps.add(players, LoadPhase::Screens, "ProfileScreens", InstallProfileScreens,
                     Repeat::Once);
  sys.load_steps.add(players, LoadPhase::Screens, "SignIn", ProfileSignIn::InstallSignIn,
                     Repeat::Once);
  sys.load_steps.add(players, LoadPhase::Screens, "SelectProfile",
                     SelectProfile::InstallSelectProfile, Repeat::Once);
  // The phase argument, not the place in this function, tells which phase a step belongs to: this
  // one and the next are Definitions although Screens steps stand above them.
  sys.load_steps.add(players, LoadPhase::Definitions, "PadIcon", PadIcon::InstallPadIcon);
  sys.load_steps.add(players, LoadPhase::Definitions, "PlayerOptionsCodes",
                     PlayerOptionsScreen::DefineOptionsCodes);
  sys.load_steps.add(players, LoadPhase::Screens, "PlayerOptionsScreen",
                     PlayerOptionsScreen::InstallPlayerOptionsScreen, Repeat::Once);
  sys.load_steps.add(players, LoadPhase::Screens, "StyleSelect", StyleSelect::InstallStyleSelect,
                     Repeat::Once);
}

}  // namespace qlv
