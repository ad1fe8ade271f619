#include "online/accounts.hpp"

#include <utility>

#include "core/system.hpp"
#include "online/realtime.hpp"
#include "online/ticker.hpp"
#include "players/later_subsystems.hpp"
#include "players/offline_client.hpp"
#include "songselect/wheel_menu.hpp"

namespace qlv::online {
namespace {

constexpr const char* kLocalProfiles = "/Save/LocalProfiles/";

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

Accounts& AccountsOf(System& sys) {
  return sys.part<Accounts>();
}

std::string ProfileDir(const std::string& id) {
  return std::string(kLocalProfiles) + id + "/";
}

PlayerNumber SideOf(const std::string& pn) {
  return pn == "P2" ? PlayerNumber::P2 : PlayerNumber::P1;
}

void Sync(System& sys) {
  OnlineClient& client = Quorlavine(sys);
  Accounts& accounts = AccountsOf(sys);
  std::vector<std::string> before;
  for (const auto* table : {&accounts.players, &accounts.profiles})
    for (const auto& [key, r] : *table) before.push_back(r->token);

  const Value config = client.GetConfig();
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
  accounts = std::move(fresh);

  for (const std::string& token : before) {
    bool held = false;
    for (const auto* table : {&accounts.players, &accounts.profiles})
      for (const auto& [key, r] : *table) held = held || r->token == token;
    if (!held) CloseSocket(sys, token);
  }
  for (const auto& [pn, r] : accounts.players) OpenSocket(sys, r);
}

void Forget(System& sys, const Record& record) {
  if (!record) return;
  CloseSocket(sys, record->token);
  OnlineClient& client = Quorlavine(sys);
  if (record->profile_id)
    client.SignOutProfile(*record->profile_id);
  else
    client.SignOut(SideOf(record->pn.value_or("P1")));
  record->token.clear();
  Sync(sys);
  sys.svc.messages.broadcast(kChanged);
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

bool Feature(System& sys, const std::string& key, std::optional<std::string> pn) {
  OnlineClient& client = Quorlavine(sys);
  return pn ? client.IsFeatureOn(key, SideOf(*pn)) : client.IsFeatureOn(key);
}

bool SignedIn(System& sys, const std::string& pn) {
  return Quorlavine(sys).IsSignedIn(SideOf(pn));
}

bool LanAvailable(System& sys) {
  if (sys.svc.display.platform_name() == "Web") return false;
  const Value config = Quorlavine(sys).GetConfig();
  const Value lan = config.is_table() ? config.get("features").get("multiplayer_lan") : Value();
  return !(lan.is_bool() && !lan.as_bool());
}

std::string Server(System& sys) {
  return Quorlavine(sys).GetServer();
}

bool UpdateRequired(System& sys) {
  return Quorlavine(sys).IsUpdateRequired();
}

bool ArcadeMode(System& sys) {
  return Quorlavine(sys).IsArcadeMode().value_or(false);
}

void RefreshConfig(System& sys, const std::function<void(bool)>& done) {
  Quorlavine(sys).RefreshConfig();
  if (done) done(true);
}

void RefreshAccount(System& sys, const std::function<void(bool)>& done) {
  Sync(sys);
  if (done) done(true);
}

void EndCredit(System& sys) {
  CreditAsked(sys) = false;
}

Record LinkedProfileEntry::account(System& sys) const {
  const auto& profiles = AccountsOf(sys).profiles;
  auto it = profiles.find(dir);
  return it == profiles.end() ? nullptr : it->second;
}

std::vector<LinkedProfileEntry> ScanProfiles(System& sys) {
  OnlineClient& client = Quorlavine(sys);
  client.RefreshProfiles();
  Sync(sys);
  std::vector<LinkedProfileEntry> out;
  for (const AccountState& p : client.GetProfiles())
    out.push_back({p.Name, ProfileDir(p.Id), p.Id});
  return out;
}

std::optional<std::string> LinkedName(System& sys, const std::string& dir) {
  const auto& profiles = AccountsOf(sys).profiles;
  auto it = profiles.find(dir);
  return it == profiles.end() ? std::nullopt : AccountName(it->second.get());
}

std::optional<std::string> PackagesTokenOf(System& sys) {
  Sync(sys);
  const Accounts& accounts = AccountsOf(sys);
  for (const auto* table : {&accounts.players, &accounts.profiles})
    for (const auto& [key, r] : *table)
      if (!r->token.empty()) return r->token;
  return std::nullopt;
}

void InstallAccounts(System& sys) {
  sys.functions.define(fn::Online, [&sys] { return Quorlavine(sys).IsOnline(); });
  sys.functions.define(fn::CreditMode, [&sys] { return Quorlavine(sys).IsCreditMode(); });
  sys.functions.define(fn::ArcadeMode, [&sys] { return ArcadeMode(sys); });
  sys.functions.define(fn::Sync, [&sys] { Sync(sys); });
  sys.functions.define(fn::Feature, [&sys](const std::string& key, std::optional<PlayerNumber> pn) {
    return Quorlavine(sys).IsFeatureOn(key, pn);
  });
  sys.functions.define(fn::LinkedName,
                       [&sys](const std::string& dir) { return LinkedName(sys, dir); });
  // After every profile load: a profile linked to an account brings its record.
  sys.functions.define(fn::ProfileLoaded, [&sys](PlayerNumber, const std::string&) {
    Sync(sys);
    sys.svc.messages.broadcast(kChanged);
  });
  sys.functions.define(fn::PackagesToken, [&sys] { return PackagesTokenOf(sys); });
}

}  // namespace qlv::online
