#include "operator/load_steps.hpp"

#include "core/system.hpp"
#include "operator/bluetooth_page.hpp"
#include "operator/lightbox_page.hpp"
#include "operator/memory_cards_page.hpp"
#include "operator/menu_screens.hpp"
#include "operator/operator_rows.hpp"
#include "operator/profile_actions.hpp"
#include "operator/prompt_panel.hpp"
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

void RegisterOperatorLoadSteps(System& sys) {
  sys.load_steps.add(Subsystem::Operator, LoadPhase::Definitions, "TestPad",
                     TestPad::DefineTestPad);
  sys.load_steps.add(Subsystem::Operator, LoadPhase::Screens, "OperatorRows",
                     OperatorRows::InstallOperatorRowSource, Repeat::Once);
  sys.load_steps.add(Subsystem::Operator, LoadPhase::Screens, "WifiPage", WifiPage::InstallWifiPage,
                     Repeat::Once);
  sys.load_steps.add(Subsystem::Operator, LoadPhase::Screens, "OperatorMenu",
                     OperatorMenu::InstallOperatorMenu, Repeat::Once);
  sys.load_steps.add(Subsystem::Operator, LoadPhase::Screens, "PromptPanel",
                     PromptPanel::InstallPromptPanel, Repeat::Once);
  sys.load_steps.add(Subsystem::Operator, LoadPhase::Screens, "ThemePrompt",
                     ThemePrompt::InstallThemePrompt, Repeat::Once);
  sys.load_steps.add(Subsystem::Operator, LoadPhase::Screens, "BluetoothPage",
                     BluetoothPage::InstallBluetoothPage, Repeat::Once);
  sys.load_steps.add(Subsystem::Operator, LoadPhase::Screens, "LightboxPage",
                     LightboxPage::InstallLightboxPage, Repeat::Once);
  sys.load_steps.add(Subsystem::Operator, LoadPhase::Screens, "MemoryCardsPage",
                     MemoryCardsPage::InstallMemoryCardsPage, Repeat::Once);
  sys.load_steps.add(Subsystem::Operator, LoadPhase::Screens, "InputTest",
                     InputTest::InstallInputTest, Repeat::Once);
  sys.load_steps.add(Subsystem::Operator, LoadPhase::Screens, "MapControllers",
                     MapControllers::InstallMapControllers, Repeat::Once);
  sys.load_steps.add(Subsystem::Operator, LoadPhase::Screens, "TestPatterns",
                     TestPatterns::InstallTestPatterns, Repeat::Once);
  sys.load_steps.add(Subsystem::Operator, LoadPhase::Screens, "BackgroundFit",
                     BackgroundFit::InstallBackgroundFit, Repeat::Once);
  sys.load_steps.add(Subsystem::Operator, LoadPhase::Screens, "MiniMenuLook",
                     MiniMenu::InstallMiniMenuLook, Repeat::Once);
  sys.load_steps.add(Subsystem::Operator, LoadPhase::Screens, "EditMenu", EditMenu::InstallEditMenu,
                     Repeat::Once);
  sys.load_steps.add(Subsystem::Operator, LoadPhase::Screens, "EditOverlays",
                     EditOverlays::InstallEditOverlays, Repeat::Once);
  sys.load_steps.add(Subsystem::Operator, LoadPhase::Screens, "ProfileActions",
                     ProfileActions::InstallProfileActions, Repeat::Once);
}

}  // namespace qlv
