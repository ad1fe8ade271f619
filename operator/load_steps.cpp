#include "operator/load_steps.hpp"

#include "core/system.hpp"
#include "operator/lightbox_page.hpp"
#include "operator/menu_screens.hpp"
#include "operator/operator_rows.hpp"
#include "operator/prompt_panel.hpp"
#include "operator/theme_prompt.hpp"
#include "operator/wifi_page.hpp"

namespace qlv {

void RegisterOperatorLoadSteps(System& sys) {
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
  sys.load_steps.add(Subsystem::Operator, LoadPhase::Screens, "LightboxPage",
                     LightboxPage::InstallLightboxPage, Repeat::Once);
}

}  // namespace qlv
