#pragma once
// What later builds of the online-service client (`QUORLAVINE`) offer a side at sign-in beyond
// the code: never asking that side's profile again, and bringing the profile's outside score
// service's scores (GrooveStats) to the service. A client without them is not one of these;
// callers ask `SignInOffersOf` and leave the offers out.

#include <optional>
#include <string>

#include "platform/online_client.hpp"
#include "platform/types.hpp"

namespace qlv {

class OnlineClient;

// The import moved on: {Player}.
inline constexpr const char* kQuorlavineImportChanged = "QuorlavineImportChanged";

class SignInOffers {
 public:
  virtual ~SignInOffers() = default;
  // The client stops asking that side's profile to sign in.
  virtual void NeverAskToSignIn(PlayerNumber pn) = 0;
  // The side's offer; none when its profile carries no key.
  virtual std::optional<GrooveStatsImportState> GetGrooveStats(PlayerNumber pn) const = 0;
  // The offer closes and the import goes "sending", "running", then "done" or "failed".
  virtual void StartGrooveStatsImport(PlayerNumber pn) = 0;
  // Declines the offer (`ask_again` false: for good).
  virtual void DeclineGrooveStatsImport(PlayerNumber pn, bool ask_again) = 0;
};

// The client's sign-in offers; null when it carries none.
SignInOffers* SignInOffersOf(OnlineClient& client);

}  // namespace qlv
