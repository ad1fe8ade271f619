#include "frontend/load_steps.hpp"

#include "core/system.hpp"
#include "frontend/startup_checks.hpp"
#include "frontend/title_reset.hpp"

namespace qlv {

void RegisterFrontendLoadSteps(System& sys) {
  constexpr Subsystem frontend = Subsystem::Frontend;
  sys.load_steps.add(frontend, LoadPhase::Screens, "StartupChecks", InstallStartupChecks,
                     Repeat::Once);
  sys.load_steps.add(frontend, LoadPhase::Screens, "TitleReset", InstallTitleReset, Repeat::Once);
}

}  // namespace qlv
