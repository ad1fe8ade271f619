#pragma once
// The system's records of the sign-ins the online-service client holds (`QLV.Players`,
// `QLV.Profiles`), rebuilt from the client whenever it says something changed, and the small
// helpers every online screen asks. A record's token lives in memory only: nothing here writes
// it to a file, a message, the state table or a log.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/later_subsystems.hpp"
#include "platform/types.hpp"

namespace qlv {
class System;
}

namespace qlv::online {

struct AccountRecord {
  std::string token;  // the session token; cleared once the record is signed out
  OnlineAccount player;
  std::map<std::string, bool> features;
  bool credit = false;
  std::optional<std::string> realtime_url;
  std::optional<std::string> pn;                       // "P1" or "P2" for a joined side's sign-in
  std::optional<std::string> profile_id, profile_dir;  // for a linked local profile
  std::string presence_key;
};
using Record = std::shared_ptr<AccountRecord>;

// "QuorlavineChanged": the records may have changed.
inline constexpr const char* kChanged = kQuorlavineChanged;

struct Accounts {
  std::map<std::string, Record> players;   // "P1"/"P2"
  std::map<std::string, Record> profiles;  // "/Save/LocalProfiles/<Id>/"
};
Accounts& AccountsOf(System& sys);

// Rebuilds the records from the client; closes the realtime sockets of tokens no record holds
// and opens one for every joined side's record.
void Sync(System& sys);
// Drops a sign-in: its socket closed, the client signs it out, the token cleared; then Sync and
// QuorlavineChanged.
void Forget(System& sys, const Record& record);

std::optional<std::string> AccountName(const AccountRecord* record);
bool AccountFeature(const AccountRecord* record, const std::string& key);
// The client's IsFeatureOn, for one side when pn is given.
bool Feature(System& sys, const std::string& key, std::optional<std::string> pn = std::nullopt);
bool SignedIn(System& sys, const std::string& pn);
// False on the browser build and when the configuration's features.multiplayer_lan is false.
bool LanAvailable(System& sys);
// The folder of a local profile's ID.
std::string ProfileDir(const std::string& id);
// The side of "P1"/"P2" ("P2" side 2, anything else side 1).
PlayerNumber SideOf(const std::string& pn);

// Defines the online account's functions (a load step).
void InstallAccounts(System& sys);

}  // namespace qlv::online
