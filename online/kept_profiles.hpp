#pragma once
// Sign-ins kept on this device with a local profile. An account's folder
// ("/Save/Quorlavine/RemoteProfiles/<username>/") holds "kept.txt", the ID of the local profile
// that keeps its sign-in, and "kept-version.txt", the version of the service's copy that profile
// last met ("0": the service has none yet).

#include <functional>
#include <optional>
#include <string>

#include "frontend/later_subsystems.hpp"
#include "online/context.hpp"
#include "online/remote_profiles.hpp"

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

// The account whose kept record holds that local profile ID (the first, by folder name).
std::optional<std::string> KeptUsernameFor(const OnlineContext& cx, const std::string& id);
// The local profile ID of a folder ending in "LocalProfiles/<id>" (the final slash optional).
std::optional<std::string> LocalProfileIdOf(const std::string& dir);
// The bookkeeping of the account copy in dir: a kept local profile's, else a one-game copy's
// ("/Save/Quorlavine/RemoteProfiles/<username>/Profile/"); nothing for any other folder.
std::optional<remote::Line> LineOf(const OnlineContext& cx, const std::string& dir);

using SyncDone = std::function<void(bool ok, const std::string& message)>;
// Brings the kept local profile in dir in step with the service's copy (`SyncKept`): its sides
// saved first, then fetched with the kept Line; the engine reads it again when its files changed.
void SyncKept(const OnlineContext& cx, const std::string& token, const std::string& username,
              const std::string& id, const std::string& dir, const remote::Progress& progress,
              const SyncDone& done);
// A kept profile chosen from the list (`QLV.RefreshKeptProfile`): brought in step when its
// account is signed in here and the service can be reached; else it plays with what it has.
void RefreshKeptProfile(const OnlineContext& cx, const std::string& dir,
                        const remote::Progress& progress, const SyncDone& done);

// Defines `QLV.KeepProfile`, profile selection's `QLV.PrepareRemoteProfile` and
// `QLV.RefreshKeptProfile` (a load step).
void InstallKeptProfiles(const OnlineContext& cx);

}  // namespace qlv::online
