/*
 * Hands the front end's load steps to sys.load_steps: the screen installers under the Screens
 * phase, each marked to run once, and the stock function definitions under the Definitions phase.
 * The installers are only registered here, not called.
 */
#include "frontend/load_steps.hpp"

#include "core/system.hpp"
#include "frontend/attract.hpp"
#include "frontend/intro/intro.hpp"
#include "frontend/later_subsystems.hpp"
#include "frontend/mode_cards.hpp"
#include "frontend/press_start.hpp"
#include "frontend/select_color.hpp"
#include "frontend/startup_checks.hpp"
#include "frontend/title_menu.hpp"
#include "frontend/title_reset.hpp"
#include "frontend/zavur_overlay.hpp"

namespace qlv {

void RegisterFrontendLoadSteps(System& sys) {
  constexpr Subsystem frontend = Subsystem::Frontend;
  sys.load_steps.add(frontend, LoadPhase::Screens, "StartupChecks", InstallStartupChecks,
                     Repeat::Once);
  sys.load_steps.add(frontend, LoadPhase::Screens, "TitleReset", InstallTitleReset, Repeat::Once);
  sys.load_steps.add(frontend, LoadPhase::Screens, "Intro", Intro::InstallIntro, Repeat::Once);
  sys.load_steps.add(frontend, LoadPhase::Screens, "PressStart", PressStart::InstallPressStart,
                     Repeat::Once);
  sys.load_steps.add(frontend, LoadPhase::Screens, "SelectColor", SelectColor::InstallSelectColor,
                     Repeat::Once);
  sys.load_steps.add(frontend, LoadPhase::Screens, "ZavurOverlay", Zavur::InstallZavurOverlay,
                     Repeat::Once);
  sys.load_steps.add(frontend, LoadPhase::Screens, "TitleMenu", TitleMenu::InstallTitleMenu,
                     Repeat::Once);
  sys.load_steps.add(frontend, LoadPhase::Screens, "Attract", Attract::InstallAttract,
                     Repeat::Once);
  // InstallPlayModeCards adds a scroller for each of its screens and keeps it in System, so a
  // second run would add them again; hence Repeat::Once.
  sys.load_steps.add(frontend, LoadPhase::Screens, "PlayModeCards", Modes::InstallPlayModeCards,
                     Repeat::Once);
  // Stands last in the code but belongs to the Definitions phase, and it takes the default repeat
  // setting.
  sys.load_steps.add(frontend, LoadPhase::Definitions, "LaterSubsystems",
                     DefineFrontendLaterSubsystems);
}

}  // namespace qlv
