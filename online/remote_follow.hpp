#pragma once
// Bringing a signed-in player's profile from the service to this machine for one game, and the
// two steps of the screen flow that put the sign-in after profile selection: each side that
// chose to sign in there signs in on its own, one after the other, before the flow goes on.

#include <functional>
#include <string>

#include "frontend/later_subsystems.hpp"
#include "online/context.hpp"
#include "platform/types.hpp"

namespace qlv::online {

using LoadDone = std::function<void(bool ok, const std::string& message)>;
// The account's one-game copy brought in step with the service's, loaded for the side and
// followed (`QLV.LoadRemoteProfile`).
void LoadRemoteProfile(const OnlineContext& cx, PlayerNumber pn, const OnlineAccount& account,
                       const PrepareProgress& progress, const LoadDone& done);
// After any sign-in (`QLV.BringRemoteProfile`): the account's profile for a side that plays none;
// finish(a whole sentence) when it didn't come and the side plays without one, else finish("").
void BringRemoteProfile(const OnlineContext& cx, PlayerNumber pn, const OnlineAccount& account,
                        const PrepareProgress& progress,
                        const std::function<void(const std::string& message)>& finish);
// As profile selection finishes (`QLV.LoadPreparedProfiles`): prepared one-game copies loaded,
// kept profiles of signed-in accounts followed; then the prepared entries go.
void LoadPreparedProfiles(const OnlineContext& cx);

// The flow's two wraps: profile selection shown while remote profiles are on (outside credit
// mode), and the queued sides' sign-ins after it (a load step, after the client's own wraps).
void InstallRemoteFlow(const OnlineContext& cx);

}  // namespace qlv::online
