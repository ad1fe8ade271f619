#pragma once
// The sides whose saves go up to the service (`QLV.Remote`): a side is followed from the moment
// its profile was loaded from an account's copy (the one-game copy or the kept local profile)
// until its profile slot is found to hold another folder. The records live in memory only and
// keep their contents when the scripts run again; the token in them is never written anywhere.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "frontend/later_subsystems.hpp"
#include "online/context.hpp"
#include "online/remote_profiles.hpp"
#include "platform/types.hpp"

namespace qlv::online {

struct RemoteRecord {
  std::string username;
  std::string folder;       // the account folder
  std::string profile_dir;  // the one-game copy's "Profile/" or the kept profile's folder
  long long version = 0;    // the version of the service's copy this copy last met
  std::string token;        // the account's session token (memory only)
  remote::Line line;        // the copy's bookkeeping
  bool uploading = false;   // an upload run is under way
  bool again = false;       // another upload was asked for during the run
  int saves = 0;            // saves of this profile counted since the side was followed
};
using RemoteSide = std::shared_ptr<RemoteRecord>;
RemoteSide MakeRemoteRecord(std::string username, std::string folder, std::string profile_dir,
                            long long version, std::string token, remote::Line line);

// `QLV.Remote`, by side (P1 first).
std::array<RemoteSide, 2>& RemoteSides(const SystemSide& cx);

// What a side that signed in on profile selection brought (`QLV.Prepared`): its sign-in kept
// with a local profile (which profile selection loads itself), or the account and the record of
// its one-game copy, loaded as the screen finishes.
struct PreparedSide {
  bool kept = false;
  OnlineAccount account{};
  RemoteSide remote{};
};
std::array<std::optional<PreparedSide>, 2>& PreparedSides(const SystemSide& cx);

// The same folder, whether or not either ends in "/".
bool SameFolder(const std::string& a, const std::string& b);

// The side's profile slot still holds that folder.
bool SlotHolds(const OnlineContext& cx, PlayerNumber pn, const std::string& dir);

// The record of the side saving to dir, when its slot still holds dir; a record whose slot holds
// another folder is dropped on the way (`Following`).
RemoteSide Following(const OnlineContext& cx, const std::string& dir);

// The record becomes the side's; a copy new to the service, unsent or with an upload that got no
// answer goes up at once; then "QuorlavineChanged".
void Follow(const OnlineContext& cx, PlayerNumber pn, RemoteSide record);

}  // namespace qlv::online
