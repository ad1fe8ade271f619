#include "online/kept_profiles.hpp"

#include <charconv>

#include "online/accounts.hpp"
#include "platform/files.hpp"
#include "platform/online_client.hpp"
#include "platform/profiles.hpp"
#include "players/later_subsystems.hpp"
#include "players/offline_client.hpp"

namespace qlv::online {
namespace {

constexpr const char* kCouldNotKeep = "This device couldn't keep the sign-in.";
constexpr const char* kSignInFirst = "Sign in first.";

std::string FirstLine(const std::string& text) {
  std::string line = text.substr(0, text.find_first_of("\r\n"));
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.erase(0, 1);
  return line;
}

bool HasLocalProfile(const OnlineContext& cx, const std::string& id) {
  if (!cx.profiles) return false;
  for (const ProfileInfo& p : cx.profiles->local_profiles())
    if (p.id == id) return true;
  return false;
}

// The client lists that profile signed in as that account.
bool Linked(const OnlineContext& cx, const std::string& id, const std::string& username) {
  for (const AccountState& p : Quorlavine(cx.system).GetProfiles())
    if (p.Id == id && p.Username == username && p.SignedIn()) return true;
  return false;
}

// The account already signs in with a profile here: the new sign-in is let go.
void UseHere(const OnlineContext& cx, PlayerNumber pn, const PreparedHere& here,
             const PrepareDone& done) {
  Quorlavine(cx.system).SignOut(pn);
  Sync(cx);
  done(true, "", here.id, here);
}

}  // namespace

std::optional<std::string> AccountFolder(const std::string& username) {
  if (username.empty() || username == "." || username == ".." ||
      username.find_first_of("/\\:") != std::string::npos)
    return std::nullopt;
  for (const unsigned char c : username)
    if (c < 0x20 || c == 0x7f) return std::nullopt;
  return std::string(kRemoteProfilesFolder) + username + "/";
}

KeptRecord ReadKeptRecord(const OnlineContext& cx, const std::string& folder) {
  KeptRecord r;
  r.folder = folder;
  if (const std::optional<std::string> text = cx.files.read(folder + "kept.txt"))
    if (std::string id = FirstLine(*text); !id.empty()) r.id = std::move(id);
  if (const std::optional<std::string> text = cx.files.read(folder + "kept-version.txt")) {
    const std::string line = FirstLine(*text);
    long long v = 0;
    const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), v);
    if (ec == std::errc() && end == line.data() + line.size() && !line.empty()) r.version = v;
  }
  return r;
}

std::optional<PreparedHere> ProfileHere(const OnlineContext& cx, const std::string& username) {
  const std::optional<std::string> folder = AccountFolder(username);
  if (!folder) return std::nullopt;
  const KeptRecord kept = ReadKeptRecord(cx, *folder);
  if (kept.id && HasLocalProfile(cx, *kept.id))
    return PreparedHere{*kept.id, true, Linked(cx, *kept.id, username)};
  for (const AccountState& p : Quorlavine(cx.system).GetProfiles())
    if (p.Username == username && p.SignedIn()) return PreparedHere{p.Id, false, true};
  return std::nullopt;
}

namespace {

// The service's copy of the profile comes here with the remote profiles: until then a profile
// that keeps a sign-in starts empty (or stays as it is) and meets the service's copy when that
// copy is first brought.
void KeepProfile(const OnlineContext& cx, PlayerNumber pn, const OnlineAccount& account,
                 const PrepareProgress&, const PrepareDone& done) {
  if (!done) return;
  OnlineClient& client = Quorlavine(cx.system);
  if (!client.GetSessionToken(pn) || account.username.empty() || !client.CanKeepSignIn())
    return done(false, kSignInFirst, std::nullopt, std::nullopt);
  const std::optional<PreparedHere> here = ProfileHere(cx, account.username);
  if (here && here->linked) return UseHere(cx, pn, *here, done);
  const std::optional<std::string> folder = AccountFolder(account.username);
  if (!folder) return done(false, kCouldNotKeep, std::nullopt, here);
  const KeptRecord kept = ReadKeptRecord(cx, *folder);
  const std::optional<std::string> id = client.KeepSignIn(pn, "", here ? here->id : "");
  if (!id) return done(false, kCouldNotKeep, std::nullopt, here);
  // Kept, though perhaps only until the game closes: the client says why in the profile's error.
  std::string kept_for_now;
  for (const AccountState& p : client.GetProfiles())
    if (p.Id == *id) kept_for_now = p.Error;
  if (!cx.files.write(*folder + "kept.txt", *id + "\n"))
    return done(false, kCouldNotKeep, std::nullopt, here);
  // A kept profile whose sign-in had gone keeps the version it met; a new one has met none.
  const bool remote_on = cx.functions.call(fn::RemoteProfilesOn);
  if (!(remote_on && here)) {
    const long long version = here && kept.version ? *kept.version : 0;
    cx.files.write(*folder + "kept-version.txt", std::to_string(version) + "\n");
  }
  Sync(cx);
  done(true, kept_for_now, id, here);
}

}  // namespace

void InstallKeptProfiles(const OnlineContext& cx) {
  cx.functions.define(fn::KeepProfile,
                      [&cx](PlayerNumber pn, const OnlineAccount& account, PrepareProgress progress,
                            PrepareDone done) { KeepProfile(cx, pn, account, progress, done); });
  // A side signed in on profile selection: kept with a local profile when the player asked and
  // the client can; else the account's profile here when one is linked; else the side plays as
  // the account for this game.
  cx.functions.define(fn::PrepareRemoteProfile,
                      [&cx](PlayerNumber pn, const OnlineAccount& account, bool keep,
                            PrepareProgress progress, PrepareDone done) {
                        if (!done) return;
                        OnlineClient& client = Quorlavine(cx.system);
                        if (!client.GetSessionToken(pn) || account.username.empty())
                          return done(false, kSignInFirst, std::nullopt, std::nullopt);
                        if (keep && client.CanKeepSignIn())
                          return KeepProfile(cx, pn, account, progress, done);
                        const std::optional<PreparedHere> here = ProfileHere(cx, account.username);
                        if (here && here->linked) return UseHere(cx, pn, *here, done);
                        done(true, "", std::nullopt, std::nullopt);
                      });
}

}  // namespace qlv::online
