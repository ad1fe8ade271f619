/*
 * Adds the operator side's pieces to the system's load steps, each under a subsystem, a phase and
 * a name. Nothing is installed here: every entry only hands over a step that wraps one define or
 * install function, to be run with an OperatorContext. The pieces that define things go into the
 * Definitions phase, and those that install onto screens go into the Screens phase marked
 * Repeat::Once.
 */
#include "operator/load_steps.hpp"

#include "core/system.hpp"
#include "operator/bluetooth_page.hpp"
#include "operator/context.hpp"
#include "operator/lightbox_page.hpp"
#include "operator/memory_cards_page.hpp"
#include "operator/menu_screens.hpp"
#include "operator/operator_rows.hpp"
#include "operator/profile_actions.hpp"
#include "operator/prompt_panel.hpp"
#include "operator/theme_options.hpp"
#include "operator/theme_prompt.hpp"
#include "operator/tools/background_fit.hpp"
#include "operator/tools/edit_menu.hpp"
#include "operator/tools/edit_overlays.hpp"
#include "operator/tools/input_test.hpp"
#include "operator/tools/map_controllers.hpp"
#include "operator/tools/mini_menu.hpp"
#include "operator/tools/test_pad.hpp"
#include "operator/tools/test_patterns.hpp"
#include "operator/wifi_page.hpp"

namespace qlv {
namespace {

// The piece is a template argument, so each function gets its own step at compile time, and one
// that does not take exactly a `const OperatorContext&` and return void is refused by the
// compiler.
template <void (*Piece)(const OperatorContext&)>
constexpr auto Step = ContextStep<OperatorContext, Piece>;

}  // namespace

void RegisterOperatorLoadSteps(System& sys) {
  // A definition, added without Repeat::Once, as is ThemeOptionsLines below.
  sys.load_steps.add(Subsystem::Operator, LoadPhase::Definitions, "TestPad",
                     Step<TestPad::DefineTestPad>);
  sys.load_steps.add(Subsystem::Operator, LoadPhase::Screens, "OperatorRows",
                     Step<OperatorRows::InstallOperatorRowSource>, Repeat::Once);
  sys.load_steps.add(Subsystem::Operator, LoadPhase::Screens, "WifiPage",
                     Step<WifiPage::InstallWifiPage>, Repeat::Once);
  sys.load_steps.add(Subsystem::Operator, LoadPhase::Screens, "OperatorMenu",
                     Step<OperatorMenu::InstallOperatorMenu>, Repeat::Once);
  sys.load_steps.add(Subsystem::Operator, LoadPhase::Screens, "PromptPanel",
                     Step<PromptPanel::InstallPromptPanel>, Repeat::Once);
  sys.load_steps.add(Subsystem::Operator, LoadPhase::Screens, "ThemePrompt",
                     Step<ThemePrompt::InstallThemePrompt>, Repeat::Once);
  sys.load_steps.add(Subsystem::Operator, LoadPhase::Screens, "BluetoothPage",
                     Step<BluetoothPage::InstallBluetoothPage>, Repeat::Once);
  // InstallLightboxPage adds an overlay layer each time it is called, so a second run would hang a
  // second one on the screen.
  sys.load_steps.add(Subsystem::Operator, LoadPhase::Screens, "LightboxPage",
                     Step<LightboxPage::InstallLightboxPage>, Repeat::Once);
  // Adds a layer in the same way. The page's theme texts are read when the layer is built, not in
  // this step.
  sys.load_steps.add(Subsystem::Operator, LoadPhase::Screens, "MemoryCardsPage",
                     Step<MemoryCardsPage::InstallMemoryCardsPage>, Repeat::Once);
  sys.load_steps.add(Subsystem::Operator, LoadPhase::Screens, "InputTest",
                     Step<InputTest::InstallInputTest>, Repeat::Once);
  sys.load_steps.add(Subsystem::Operator, LoadPhase::Screens, "MapControllers",
                     Step<MapControllers::InstallMapControllers>, Repeat::Once);
  sys.load_steps.add(Subsystem::Operator, LoadPhase::Screens, "TestPatterns",
                     Step<TestPatterns::InstallTestPatterns>, Repeat::Once);
  sys.load_steps.add(Subsystem::Operator, LoadPhase::Screens, "BackgroundFit",
                     Step<BackgroundFit::InstallBackgroundFit>, Repeat::Once);
  sys.load_steps.add(Subsystem::Operator, LoadPhase::Screens, "MiniMenuLook",
                     Step<MiniMenu::InstallMiniMenuLook>, Repeat::Once);
  sys.load_steps.add(Subsystem::Operator, LoadPhase::Screens, "EditMenu",
                     Step<EditMenu::InstallEditMenu>, Repeat::Once);
  sys.load_steps.add(Subsystem::Operator, LoadPhase::Screens, "EditOverlays",
                     Step<EditOverlays::InstallEditOverlays>, Repeat::Once);
  sys.load_steps.add(Subsystem::Operator, LoadPhase::Screens, "ProfileActions",
                     Step<ProfileActions::InstallProfileActions>, Repeat::Once);
  // Theme options come in two steps, the line names and the screens. The phase argument, not the
  // place in this function, puts the names among the definitions.
  sys.load_steps.add(Subsystem::Operator, LoadPhase::Definitions, "ThemeOptionsLines",
                     Step<ThemeOptions::DefineLineNames>);
  sys.load_steps.add(Subsystem::Operator, LoadPhase::Screens, "ThemeOptions",
                     Step<ThemeOptions::InstallThemeOptions>, Repeat::Once);
}

}  // namespace qlv
