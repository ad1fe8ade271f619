#include "online/load_steps.hpp"

#include "core/system.hpp"
#include "online/accounts.hpp"
#include "online/credit_screen.hpp"
#include "online/kept_profiles.hpp"
#include "online/later_subsystems.hpp"
#include "online/sign_in.hpp"
#include "online/sign_in_screen.hpp"
#include "online/ticker.hpp"

namespace qlv {

void RegisterOnlineLoadSteps(System& sys) {
  constexpr Subsystem online = Subsystem::Online;
  sys.load_steps.add(online, LoadPhase::Definitions, "OnlineLaterSubsystems",
                     online::DefineOnlineLaterSubsystems);
  sys.load_steps.add(online, LoadPhase::Definitions, "Accounts", online::InstallAccounts);
  sys.load_steps.add(online, LoadPhase::Definitions, "KeptProfiles", online::InstallKeptProfiles);
  sys.load_steps.add(online, LoadPhase::Product, "AccountFlow", online::InstallAccountFlow);
  sys.load_steps.add(online, LoadPhase::Definitions, "SignInAttempts", online::InstallSignIn);
  sys.load_steps.add(online, LoadPhase::Definitions, "ServiceTicker", online::InstallTicker);
  sys.load_steps.add(online, LoadPhase::Screens, "SignInScreen", online::InstallSignInScreen);
  sys.load_steps.add(online, LoadPhase::Screens, "CreditScreen", online::InstallCreditScreen);
}

}  // namespace qlv
