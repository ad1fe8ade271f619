#include "online/load_steps.hpp"

#include "core/system.hpp"
#include "online/accounts.hpp"
#include "online/sign_in.hpp"
#include "online/ticker.hpp"

namespace qlv {

void RegisterOnlineLoadSteps(System& sys) {
  constexpr Subsystem online = Subsystem::Online;
  sys.load_steps.add(online, LoadPhase::Definitions, "Accounts", online::InstallAccounts);
  sys.load_steps.add(online, LoadPhase::Definitions, "SignIn", online::InstallSignIn);
  sys.load_steps.add(online, LoadPhase::Definitions, "ServiceTicker", online::InstallTicker);
}

}  // namespace qlv
