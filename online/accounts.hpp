#pragma once
// The system's records of the sign-ins the online-service client holds (`QLV.Players`,
// `QLV.Profiles`), rebuilt from the client whenever it says something changed, and the small
// helpers every online screen asks. A record's token lives in memory only: nothing here writes
// it to a file, a message, the state table or a log.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/overridable.hpp"
#include "frontend/later_subsystems.hpp"
#include "online/context.hpp"
#include "platform/types.hpp"

namespace qlv::fn {
// The hook the downloads screens call by name before they ask the package service for
// updates: the token of a joined side's sign-in, else of a linked profile's, else nothing.
inline constexpr Overridable<std::optional<std::string>()> PackagesToken{"PackagesToken"};
}  // namespace qlv::fn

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
Accounts& AccountsOf(const SystemSide& cx);

// Rebuilds the records from the client; closes the realtime sockets of tokens no record holds
// and opens one for every joined side's record.
void Sync(const OnlineContext& cx);
// Drops a sign-in: its socket closed, the client signs it out, the token cleared; then Sync and
// QuorlavineChanged.
void Forget(const OnlineContext& cx, const Record& record);

std::optional<std::string> AccountName(const AccountRecord* record);
bool AccountFeature(const AccountRecord* record, const std::string& key);
// The client's IsFeatureOn, for one side when pn is given.
bool Feature(const OnlineContext& cx, const std::string& key,
             std::optional<std::string> pn = std::nullopt);
bool SignedIn(const OnlineContext& cx, const std::string& pn);
// False on the browser build and when the configuration's features.multiplayer_lan is false.
bool LanAvailable(const OnlineContext& cx);
// The client's service address, "" without one.
std::string Server(const OnlineContext& cx);
bool UpdateRequired(const OnlineContext& cx);
// The machine is paired with an arcade and in arcade mode (false when the client cannot say).
bool ArcadeMode(const OnlineContext& cx);
// The client fetches the configuration again; done(true) at once.
void RefreshConfig(const OnlineContext& cx, const std::function<void(bool)>& done = nullptr);
// Sync, then done(true).
void RefreshAccount(const OnlineContext& cx, const std::function<void(bool)>& done = nullptr);
// The next credit's players are asked to sign in again.
void EndCredit(const OnlineContext& cx);

// A local profile as the profile lists show it, with the account linked to it (looked up each
// time, so a list made once still sees a sign-in that finished or ended since).
struct LinkedProfileEntry {
  std::string name, dir, id;
  Record account(const OnlineContext& cx) const;
};
// One entry per local profile of the client, in its order, after it re-read them and Sync.
std::vector<LinkedProfileEntry> ScanProfiles(const OnlineContext& cx);
// The account name linked to the profile folder, or nothing.
std::optional<std::string> LinkedName(const OnlineContext& cx, const std::string& dir);
// The token the downloads screens hand to the package service (`PackagesToken`), after Sync.
std::optional<std::string> PackagesTokenOf(const OnlineContext& cx);

// The folder of a local profile's ID.
std::string ProfileDir(const std::string& id);
// The side of "P1"/"P2" ("P2" side 2, anything else side 1).
PlayerNumber SideOf(const std::string& pn);

// Defines the online account's functions (a load step).
void InstallAccounts(const OnlineContext& cx);
// The title menu's filter and the two flow wraps: the profile choice once a profile here is
// linked, and a credit's sign-in screen before song selection (a load step).
void InstallAccountFlow(const OnlineContext& cx);
// The title menu's choice names without those this machine or its accounts cannot use.
std::string TitleChoices(const OnlineContext& cx, const std::string& names);

}  // namespace qlv::online
