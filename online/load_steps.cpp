/*
 * Lists the online account's install functions as load steps, each with a phase, a name and a
 * function that is given the OnlineContext. Registering installs nothing by itself; the work
 * happens when the system runs its steps. Where one step covers or wraps another in the same
 * phase, the order of the add calls matters, so keep those pairs in place when adding to the list.
 */
#include "online/load_steps.hpp"

#include "core/system.hpp"
#include "online/account_page.hpp"
#include "online/accounts.hpp"
#include "online/arcade_page.hpp"
#include "online/context.hpp"
#include "online/credit_screen.hpp"
#include "online/delete_account_screen.hpp"
#include "online/fallback/credits_card.hpp"
#include "online/fallback/feedback_form.hpp"
#include "online/fallback/plain_sign_in.hpp"
#include "online/fallback/sign_in_step.hpp"
#include "online/kept_profiles.hpp"
#include "online/later_subsystems.hpp"
#include "online/outside_links.hpp"
#include "online/remote_follow.hpp"
#include "online/remote_profiles.hpp"
#include "online/remote_upload.hpp"
#include "online/result_lines.hpp"
#include "online/sign_in.hpp"
#include "online/sign_in_screen.hpp"
#include "online/ticker.hpp"

namespace qlv {
namespace {

// The install function is a template argument, so each step is a constant made at compile time,
// and a function that doesn't take a const OnlineContext& and return void is refused by the
// compiler.
template <void (*Piece)(const online::OnlineContext&)>
constexpr auto Step = ContextStep<online::OnlineContext, Piece>;

}  // namespace

void RegisterOnlineLoadSteps(System& sys) {
  constexpr Subsystem online = Subsystem::Online;
  // The fallback layer's scripts run before the theme's: its sign-in step goes in before the
  // theme's flow is defined over it.
  sys.load_steps.add(online, LoadPhase::Preferences, "FallbackSignInStep",
                     Step<online::InstallFallbackSignInStep>, Repeat::Once);
  // Puts in the do-nothing money-match functions, added ahead of the account's other definitions.
  sys.load_steps.add(online, LoadPhase::Definitions, "OnlineLaterSubsystems",
                     Step<online::DefineOnlineLaterSubsystems>);
  sys.load_steps.add(online, LoadPhase::Definitions, "Accounts", Step<online::InstallAccounts>);
  sys.load_steps.add(online, LoadPhase::Definitions, "KeptProfiles",
                     Step<online::InstallKeptProfiles>);
  sys.load_steps.add(online, LoadPhase::Definitions, "RemoteProfiles",
                     Step<online::remote::InstallRemoteProfiles>);
  sys.load_steps.add(online, LoadPhase::Definitions, "RemoteUpload",
                     Step<online::InstallRemoteUpload>);
  sys.load_steps.add(online, LoadPhase::Product, "AccountFlow", Step<online::InstallAccountFlow>);
  // After the account's own wraps, so that these are asked first.
  sys.load_steps.add(online, LoadPhase::Product, "RemoteFlow", Step<online::InstallRemoteFlow>);
  // The phase comes from the argument and not from the place in this list: this step and the next
  // two belong to Definitions although they are added after two Product steps.
  sys.load_steps.add(online, LoadPhase::Definitions, "SignInAttempts", Step<online::InstallSignIn>);
  sys.load_steps.add(online, LoadPhase::Definitions, "ServiceTicker", Step<online::InstallTicker>);
  sys.load_steps.add(online, LoadPhase::Definitions, "ResultLines",
                     Step<online::InstallResultLines>);
  // The fallback layer's plain sign-in screen first: this theme's, registered after it, stands
  // over it.
  sys.load_steps.add(online, LoadPhase::Screens, "PlainSignInScreen",
                     Step<online::plain::InstallPlainSignInScreen>);
  sys.load_steps.add(online, LoadPhase::Screens, "SignInScreen", Step<online::InstallSignInScreen>);
  sys.load_steps.add(online, LoadPhase::Screens, "CreditScreen", Step<online::InstallCreditScreen>);
  sys.load_steps.add(online, LoadPhase::Screens, "DeleteAccountScreen",
                     Step<online::InstallDeleteAccountScreen>);
  sys.load_steps.add(online, LoadPhase::Screens, "FeedbackForm", Step<online::InstallFeedbackForm>);
  sys.load_steps.add(online, LoadPhase::Screens, "CreditsCard", Step<online::InstallCreditsCard>);
  sys.load_steps.add(online, LoadPhase::Screens, "AccountPage", Step<online::InstallAccountPage>);
  // One step for two screens: the function installs both the GrooveStats and the ArrowCloud link
  // screen.
  sys.load_steps.add(online, LoadPhase::Screens, "OutsideLinks",
                     Step<online::InstallOutsideLinkScreens>);
  sys.load_steps.add(online, LoadPhase::Screens, "ArcadePages", Step<online::InstallArcadePages>);
}

}  // namespace qlv
