/*
 * Mirrors the client's sign-ins as records keyed by side and by profile folder, and answers
 * account questions from them or from the client directly. Sync is the centre: it rebuilds both
 * tables from scratch, so records are replaced rather than edited, and then closes and opens
 * sockets to match. Signing out, scanning profiles and fetching a package token all go through it,
 * so a Record kept from earlier may no longer be the one in the tables.
 */
#include "online/accounts.hpp"

#include <utility>

#include "online/realtime.hpp"
#include "online/ticker.hpp"
#include "platform/display.hpp"
#include "platform/messages.hpp"
#include "players/later_subsystems.hpp"
#include "players/offline_client.hpp"
#include "songselect/wheel_menu.hpp"

namespace qlv::online {
namespace {

constexpr const char* kLocalProfiles = "/Save/LocalProfiles/";

// Features that are off are left out, so a missing key means off. The realtime address stays
// nothing unless the configuration is a table with non-empty text there.
Record MakeRecord(const AccountState& state, std::string token, const Value& config) {
  auto r = std::make_shared<AccountRecord>();
  r->token = std::move(token);
  r->player = {state.DisplayName, state.Username};
  for (const auto& [key, on] : state.Features)
    if (on) r->features[key] = true;
  r->credit = state.Credit;
  const Value url = config.is_table() ? config.get("realtime_url") : Value();
  if (url.is_text() && !url.as_text().empty()) r->realtime_url = url.as_text();
  return r;
}

}  // namespace

Accounts& AccountsOf(const SystemSide& cx) {
  return cx.part<Accounts>();
}

// The closing slash is part of the key: the ID "ab" gives "/Save/LocalProfiles/ab/", and lookups
// in the profiles table match that exact text.
std::string ProfileDir(const std::string& id) {
  return std::string(kLocalProfiles) + id + "/";
}

PlayerNumber SideOf(const std::string& pn) {
  return pn == "P2" ? PlayerNumber::P2 : PlayerNumber::P1;
}

void Sync(const OnlineContext& cx) {
  OnlineClient& client = Quorlavine(cx.system);
  Accounts& accounts = AccountsOf(cx);
  // Tokens are noted before the tables are replaced; afterwards nothing would tell which sockets
  // have lost their record.
  std::vector<std::string> before;
  for (const auto* table : {&accounts.players, &accounts.profiles})
    for (const auto& [key, r] : *table) before.push_back(r->token);

  const Value config = client.GetConfig();
  // Built aside so the old records can still be read for their presence_key.
  Accounts fresh;
  for (PlayerNumber side : {PlayerNumber::P1, PlayerNumber::P2}) {
    const AccountState state = client.GetAccount(side);
    if (!state.SignedIn()) continue;
    std::optional<std::string> token = client.GetSessionToken(side);
    if (!token || token->empty()) continue;
    Record r = MakeRecord(state, std::move(*token), config);
    r->pn = side == PlayerNumber::P2 ? "P2" : "P1";
    fresh.players[*r->pn] = r;
  }
  for (const AccountState& state : client.GetProfiles()) {
    if (!state.SignedIn()) continue;
    std::optional<std::string> token = client.GetProfileSessionToken(state.Id);
    if (!token || token->empty()) continue;
    Record r = MakeRecord(state, std::move(*token), config);
    r->profile_id = state.Id;
    r->profile_dir = ProfileDir(state.Id);
    fresh.profiles[*r->profile_dir] = r;
  }
  // A record rebuilt with the same token keeps what its socket last sent.
  for (auto& [pn, r] : fresh.players)
    if (auto old = accounts.players.find(pn);
        old != accounts.players.end() && old->second->token == r->token)
      r->presence_key = old->second->presence_key;
  // Must come after the presence_key copy, which reads the old tables, and before the loop below,
  // which checks the new ones.
  accounts = std::move(fresh);

  // Each old token is looked for in both tables, so one that moved from a profile to a side keeps
  // its socket. With a and b before, b and c now, only a is closed.
  for (const std::string& token : before) {
    bool held = false;
    for (const auto* table : {&accounts.players, &accounts.profiles})
      for (const auto& [key, r] : *table) held = held || r->token == token;
    if (!held) CloseSocket(cx, token);
  }
  for (const auto& [pn, r] : accounts.players) OpenSocket(cx, r);
}

void Forget(const OnlineContext& cx, const Record& given) {
  // Held here: the sign-out below may replace the list the caller's record was read from.
  const Record record = given;
  if (!record) return;
  // The socket is named by its token, so it is closed before the token is cleared.
  CloseSocket(cx, record->token);
  OnlineClient& client = Quorlavine(cx.system);
  if (record->profile_id)
    client.SignOutProfile(*record->profile_id);
  else
    client.SignOut(SideOf(record->pn.value_or("P1")));
  // Others may still hold this shared record; the empty token tells them the sign-in is over.
  record->token.clear();
  Sync(cx);
  cx.messages.broadcast(kChanged);
}

std::optional<std::string> AccountName(const AccountRecord* record) {
  if (!record) return std::nullopt;
  return qlv::AccountName(&record->player);
}

bool AccountFeature(const AccountRecord* record, const std::string& key) {
  if (!record) return false;
  auto it = record->features.find(key);
  return it != record->features.end() && it->second;
}

// Asks the client itself and not the records, so the answer doesn't depend on the last Sync.
bool Feature(const OnlineContext& cx, const std::string& key, std::optional<std::string> pn) {
  OnlineClient& client = Quorlavine(cx.system);
  return pn ? client.IsFeatureOn(key, SideOf(*pn)) : client.IsFeatureOn(key);
}

bool SignedIn(const OnlineContext& cx, const std::string& pn) {
  return Quorlavine(cx.system).IsSignedIn(SideOf(pn));
}

// Off the browser, only an explicit false turns this off: a configuration that isn't a table, or a
// setting that isn't a boolean, leaves it available.
bool LanAvailable(const OnlineContext& cx) {
  if (cx.display.platform_name() == "Web") return false;
  const Value config = Quorlavine(cx.system).GetConfig();
  const Value lan = config.is_table() ? config.get("features").get("multiplayer_lan") : Value();
  return !(lan.is_bool() && !lan.as_bool());
}

std::string Server(const OnlineContext& cx) {
  return Quorlavine(cx.system).GetServer();
}

bool UpdateRequired(const OnlineContext& cx) {
  return Quorlavine(cx.system).IsUpdateRequired();
}

bool ArcadeMode(const OnlineContext& cx) {
  return Quorlavine(cx.system).IsArcadeMode().value_or(false);
}

void RefreshConfig(const OnlineContext& cx, const std::function<void(bool)>& done) {
  Quorlavine(cx.system).RefreshConfig();
  if (done) done(true);
}

void RefreshAccount(const OnlineContext& cx, const std::function<void(bool)>& done) {
  Sync(cx);
  if (done) done(true);
}

void EndCredit(const OnlineContext& cx) {
  CreditAsked(cx) = false;
}

Record LinkedProfileEntry::account(const OnlineContext& cx) const {
  const auto& profiles = AccountsOf(cx).profiles;
  auto it = profiles.find(dir);
  return it == profiles.end() ? nullptr : it->second;
}

std::vector<LinkedProfileEntry> ScanProfiles(const OnlineContext& cx) {
  OnlineClient& client = Quorlavine(cx.system);
  // Sync reads the client's profiles, so they are re-read first. The entries cover unlinked
  // profiles as well as linked ones.
  client.RefreshProfiles();
  Sync(cx);
  std::vector<LinkedProfileEntry> out;
  for (const AccountState& p : client.GetProfiles())
    out.push_back({p.Name, ProfileDir(p.Id), p.Id});
  return out;
}

std::optional<std::string> LinkedName(const OnlineContext& cx, const std::string& dir) {
  const auto& profiles = AccountsOf(cx).profiles;
  auto it = profiles.find(dir);
  return it == profiles.end() ? std::nullopt : AccountName(it->second.get());
}

std::optional<std::string> PackagesTokenOf(const OnlineContext& cx) {
  Sync(cx);
  const Accounts& accounts = AccountsOf(cx);
  // Players come before profiles and the maps are sorted by key, so P1's token wins over P2's, and
  // either over a linked profile's.
  for (const auto* table : {&accounts.players, &accounts.profiles})
    for (const auto& [key, r] : *table)
      if (!r->token.empty()) return r->token;
  return std::nullopt;
}

// The functions keep a reference to the context, so it must outlive them.
void InstallAccounts(const OnlineContext& cx) {
  cx.functions.define(fn::Online, [&cx] { return Quorlavine(cx.system).IsOnline(); });
  cx.functions.define(fn::CreditMode, [&cx] { return Quorlavine(cx.system).IsCreditMode(); });
  cx.functions.define(fn::ArcadeMode, [&cx] { return ArcadeMode(cx); });
  cx.functions.define(fn::Sync, [&cx] { Sync(cx); });
  cx.functions.define(fn::Feature, [&cx](const std::string& key, std::optional<PlayerNumber> pn) {
    return Quorlavine(cx.system).IsFeatureOn(key, pn);
  });
  cx.functions.define(fn::LinkedName,
                      [&cx](const std::string& dir) { return LinkedName(cx, dir); });
  // After every profile load: a profile linked to an account brings its record.
  cx.functions.define(fn::ProfileLoaded, [&cx](PlayerNumber, const std::string&) {
    // The tables are rebuilt before the news goes out, so a listener that reads them finds the
    // loaded profile's record.
    Sync(cx);
    cx.messages.broadcast(kChanged);
  });
  cx.functions.define(fn::PackagesToken, [&cx] { return PackagesTokenOf(cx); });
}

}  // namespace qlv::online
