#pragma once
// The fallback layer's sign-in step after profile selection, for a theme whose flow asks nobody to
// sign in: `Branch.AfterSelectProfile` goes to the sign-in screen while the online-service client
// wants a joined player asked, else where the step stored at load (`Branch.AfterQuorlavineSignIn`)
// goes. The theme's own flow, defined after the fallback layer's, stands in its place.

#include <string>

#include "online/context.hpp"

namespace qlv::online {

inline constexpr const char* kAfterQuorlavineSignIn = "AfterQuorlavineSignIn";

// Whether the client wants any joined human side asked to sign in.
bool QuorlavineSignInWanted(const OnlineContext& cx);
// The fallback layer's `Branch.AfterSelectProfile`.
std::string FallbackAfterSelectProfile(const OnlineContext& cx);

// Stores the step standing as `AfterSelectProfile` as `AfterQuorlavineSignIn`, then puts the
// fallback layer's step in its place (a load step that runs before the theme's flow is defined).
void InstallFallbackSignInStep(const OnlineContext& cx);

}  // namespace qlv::online
