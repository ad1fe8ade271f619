/*
 * Files the look's set-up functions in the system's list of load steps, each under a phase and a
 * name. The services and other definitions go under Definitions, the base colours under Product,
 * and the pieces drawn on or between screens under Screens. Nothing is set up in this function
 * itself: it only passes the functions on, so the system must already have its `load_steps`.
 */
#include "look/load_steps.hpp"

#include "core/system.hpp"
#include "look/chrome.hpp"
#include "look/custom_sounds.hpp"
#include "look/later_subsystems.hpp"
#include "look/option_style.hpp"
#include "look/play_link.hpp"
#include "look/restyle.hpp"
#include "look/shared_stage.hpp"
#include "look/show/show.hpp"
#include "look/system_layer.hpp"
#include "look/touch_buttons.hpp"
#include "look/transitions_layers.hpp"

namespace qlv {

void RegisterLookLoadSteps(System& sys) {
  sys.load_steps.add(Subsystem::Look, LoadPhase::Definitions, "LightShow", Show::DefineLightShow);
  sys.load_steps.add(Subsystem::Look, LoadPhase::Definitions, "MoneyMatchServices",
                     InstallMoneyMatchServices);
  sys.load_steps.add(Subsystem::Look, LoadPhase::Definitions, "PlayLinkServices",
                     PlayLink::DefinePlayLinkServices);
  sys.load_steps.add(Subsystem::Look, LoadPhase::Definitions, "LibraryServices",
                     InstallLibraryServices);
  sys.load_steps.add(Subsystem::Look, LoadPhase::Definitions, "CustomSoundChoices",
                     ForgetCustomSoundChoices);
  sys.load_steps.add(Subsystem::Look, LoadPhase::Definitions, "SharedStage",
                     Look::DefineSharedStage);
  // Asks for `Repeat::Once`, unlike the definitions above, which leave the repeat at its default.
  sys.load_steps.add(Subsystem::Look, LoadPhase::Definitions, "ScreenMusic", InstallScreenMusic,
                     Repeat::Once);
  // Kept in a phase of its own, apart from the definitions above and the screen pieces below.
  sys.load_steps.add(Subsystem::Look, LoadPhase::Product, "RestyleBaseColors",
                     Look::RestyleBaseColors);
  sys.load_steps.add(Subsystem::Look, LoadPhase::Screens, "SharedBackground",
                     Look::InstallSharedBackground, Repeat::Once);
  sys.load_steps.add(Subsystem::Look, LoadPhase::Screens, "ScreenChrome", Look::InstallScreenChrome,
                     Repeat::Once);
  sys.load_steps.add(Subsystem::Look, LoadPhase::Screens, "TransitionLayers",
                     Transitions::InstallTransitionLayers, Repeat::Once);
  // A step is handed just the system, so the lambda supplies the two other things `DefineGraphic`
  // takes: the graphic's name and the function for it.
  sys.load_steps.add(Subsystem::Look, LoadPhase::Screens, "TouchButtons", [](System& s) {
    Look::DefineGraphic(s, "_modules/QLV Touch Buttons", Look::TouchButtons);
  });
  sys.load_steps.add(Subsystem::Look, LoadPhase::Screens, "DialogPieces",
                     Options::InstallDialogPieces, Repeat::Once);
  // Built again at every load of the scripts: the latest layer stands over the earlier ones.
  sys.load_steps.add(Subsystem::Look, LoadPhase::Screens, "SystemLayer", Look::InstallSystemLayer);
}

}  // namespace qlv
