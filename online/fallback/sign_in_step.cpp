#include "online/fallback/sign_in_step.hpp"

#include "core/screen_names.hpp"
#include "platform/online_client.hpp"
#include "platform/players.hpp"
#include "players/offline_client.hpp"

namespace qlv::online {

bool QuorlavineSignInWanted(const OnlineContext& cx) {
  const OnlineClient& client = Quorlavine(cx.system);
  for (PlayerNumber pn : kPlayers)
    if (cx.players.is_human_player(pn) && client.ShouldAskToSignIn(pn)) return true;
  return false;
}

std::string FallbackAfterSelectProfile(const OnlineContext& cx) {
  if (QuorlavineSignInWanted(cx)) return kScreenQuorlavineSignIn;
  return cx.branch.ask(kAfterQuorlavineSignIn);
}

void InstallFallbackSignInStep(const OnlineContext& cx) {
  // The step kept is the one that stood: none before the theme's flow is first defined, so that
  // step answers no screen; the theme's flow then points the sign-in screen where it goes on.
  if (!cx.branch.has(kAfterQuorlavineSignIn))
    cx.branch.define(kAfterQuorlavineSignIn, [] { return std::string(); });
  cx.branch.define("AfterSelectProfile", [&cx] { return FallbackAfterSelectProfile(cx); });
}

}  // namespace qlv::online
