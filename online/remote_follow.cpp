/*
 * Loads an account's profile for a side and has it followed, either straight after a sign-in or as
 * profile selection ends. LoadRemoteProfile fetches the one-game copy, records its version, loads
 * it and follows it, in that order; BringRemoteProfile runs this only for a side without a
 * persistent profile. LoadPreparedProfiles works from what was prepared earlier, and
 * InstallRemoteFlow runs it after profile selection, before sending the queued sides to the
 * sign-in screen one by one.
 */
#include "online/remote_follow.hpp"

#include <memory>
#include <optional>
#include <utility>

#include "core/screen_names.hpp"
#include "online/accounts.hpp"
#include "online/kept_profiles.hpp"
#include "online/remote_profiles.hpp"
#include "online/remote_sides.hpp"
#include "online/sign_in_screen.hpp"
#include "platform/online_client.hpp"
#include "platform/players.hpp"
#include "platform/profiles.hpp"
#include "players/later_subsystems.hpp"
#include "players/offline_client.hpp"

namespace qlv::online {
namespace {

constexpr const char* kSignInFirst = "Sign in first.";
constexpr const char* kNotLoaded = "The profile couldn't be loaded.";

bool LoadFromDir(const OnlineContext& cx, PlayerNumber pn, const std::string& dir,
                 const OnlineAccount& account) {
  // Loading from a folder is an addition that the platform may lack; the load then counts as
  // failed.
  if (!cx.profiles || !cx.profiles->has(ProfileAddition::LoadProfileFromDir)) return false;
  return cx.profiles->LoadProfileFromDir(pn, dir, AccountName(&account).value_or(account.username));
}

}  // namespace

void LoadRemoteProfile(const OnlineContext& cx, PlayerNumber pn, const OnlineAccount& account,
                       const PrepareProgress& progress, const LoadDone& done) {
  const std::optional<std::string> token = Quorlavine(cx.system).GetSessionToken(pn);
  const std::optional<std::string> folder = AccountFolder(account.username);
  // A username that makes no folder name is refused with the same words as a missing token.
  if (!token || token->empty() || !folder) return done(false, kSignInFirst);
  const remote::Line line(*folder, false);
  const std::string copy_dir = *folder + "Profile/";
  remote::Fetch(cx, *token, account.username, line, copy_dir, progress,
                [&cx, pn, account, token = *token, folder = *folder, line, copy_dir,
                 done](const remote::FetchResult& r) {
                  if (!r.ok) return done(false, r.message);
                  // Comes before the load, because at version 0 Copy may clear an old copy out of
                  // the folder that is loaded next.
                  remote::Copy(cx, account.username, r.version);
                  if (!LoadFromDir(cx, pn, copy_dir, account)) return done(false, kNotLoaded);
                  RemoteSide record =
                      MakeRemoteRecord(account.username, folder, copy_dir, r.version, token, line);
                  Follow(cx, pn, std::move(record));
                  done(true, "");
                });
}

void BringRemoteProfile(const OnlineContext& cx, PlayerNumber pn, const OnlineAccount& account,
                        const PrepareProgress& progress,
                        const std::function<void(const std::string& message)>& finish) {
  const std::optional<ProfileInfo> playing = cx.players.profile(pn);
  // A side that already plays a persistent profile keeps it, and this is no failure, so the
  // message is empty.
  if (!remote::RemoteProfilesOn(cx) || (playing && playing->persistent)) return finish("");
  LoadRemoteProfile(cx, pn, account, progress, [finish](bool ok, const std::string& message) {
    finish(ok ? std::string() : message);
  });
}

void LoadPreparedProfiles(const OnlineContext& cx) {
  auto& prepared = PreparedSides(cx);
  for (PlayerNumber pn : kPlayers) {
    std::optional<PreparedSide>& entry = prepared[static_cast<std::size_t>(pn)];
    if (!cx.players.is_side_joined(pn)) continue;
    if (entry && entry->remote) {
      // The copy was fetched when it was prepared, so it is only loaded here. If that fails, the
      // side isn't followed and the kept-profile path below isn't tried.
      if (LoadFromDir(cx, pn, entry->remote->profile_dir, entry->account))
        Follow(cx, pn, entry->remote);
      continue;
    }
    // A kept profile of an account signed in here: its saves go up too.
    const std::optional<ProfileInfo> playing = cx.players.profile(pn);
    if (!playing) continue;
    // Each lookup can end the side's turn: the played folder must be a local profile's, that
    // profile must be kept for a username with a usable folder, and its account must be signed in
    // with a token.
    const std::optional<std::string> id = LocalProfileIdOf(playing->dir);
    const std::optional<std::string> username = id ? KeptUsernameFor(cx, *id) : std::nullopt;
    const std::optional<std::string> folder = username ? AccountFolder(*username) : std::nullopt;
    if (!folder) continue;
    const auto it = AccountsOf(cx).profiles.find(ProfileDir(*id));
    if (it == AccountsOf(cx).profiles.end() || !it->second || it->second->token.empty()) continue;
    // A kept profile is followed where it lies, with the account's kept set of state files; a
    // version not yet known counts as 0.
    RemoteSide record = MakeRemoteRecord(*username, *folder, playing->dir,
                                         ReadKeptRecord(cx, *folder).version.value_or(0),
                                         it->second->token, remote::Line(*folder, true));
    Follow(cx, pn, std::move(record));
  }
  // The sign-in screen's back step asks for AfterSelectProfile again and so runs this function
  // again; an entry left here would be loaded a second time.
  for (std::optional<PreparedSide>& entry : prepared) entry.reset();
}

void InstallRemoteFlow(const OnlineContext& cx) {
  // Players may sign in on profile selection, so it is shown even where it would be skipped.
  cx.branch.wrap("AllowScreenSelectProfile", "RemoteAllowScreenSelectProfile",
                 [&cx](const Branch::Step& inner) {
                   if (!Quorlavine(cx.system).IsCreditMode() && remote::RemoteProfilesOn(cx))
                     return std::string(kScreenSelectProfile);
                   return inner();
                 });
  // Each queued side signs in on its own, one after the other, before the flow goes on.
  cx.branch.wrap("AfterSelectProfile", "RemoteAfterSelectProfile",
                 [&cx](const Branch::Step& inner) {
                   LoadPreparedProfiles(cx);
                   std::vector<PlayerNumber>& queue = cx.part<RemoteSignInQueue>().sides;
                   std::optional<SignInScreenTarget>& target = SignInTargetOf(cx);
                   if (queue.empty()) {
                     target.reset();
                     return inner();
                   }
                   // The side leaves the queue before its screen opens, and the back step asks
                   // this same step again. With two sides queued, the first pass sends one to sign
                   // in, the second sends the other, and the third finds the queue empty and goes
                   // on.
                   const PlayerNumber pn = queue.front();
                   queue.erase(queue.begin());
                   target.emplace(SignInScreenTarget{
                       .remote = true, .pn = std::string(ShortName(pn)), .back_step = [&cx] {
                         return cx.branch.ask("AfterSelectProfile");
                       }});
                   return std::string(kSignInScreen);
                 });
}

}  // namespace qlv::online
