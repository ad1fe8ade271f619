#pragma once
// Sign-ins kept on this device with a local profile. An account's folder
// ("/Save/Quorlavine/RemoteProfiles/<username>/") holds "kept.txt", the ID of the local profile
// that keeps its sign-in, and "kept-version.txt", the version of the service's copy that profile
// last met ("0": the service has none yet).

#include <optional>
#include <string>

#include "frontend/later_subsystems.hpp"
#include "online/context.hpp"

namespace qlv::online {

inline constexpr const char* kRemoteProfilesFolder = "/Save/Quorlavine/RemoteProfiles/";

// The account's folder; nothing for a username that could name another folder.
std::optional<std::string> AccountFolder(const std::string& username);

struct KeptRecord {
  std::optional<std::string> id;
  std::string folder;
  std::optional<long long> version;
};
KeptRecord ReadKeptRecord(const OnlineContext& cx, const std::string& folder);

// Where the account already has a profile here: its kept profile (when the engine still has
// it), else a local profile the client lists signed in as that account.
std::optional<PreparedHere> ProfileHere(const OnlineContext& cx, const std::string& username);

// Defines `QLV.KeepProfile` and profile selection's `QLV.PrepareRemoteProfile` (a load step).
void InstallKeptProfiles(const OnlineContext& cx);

}  // namespace qlv::online
