/*
 * Ties an online account to a profile on this device and decides which profile a player who signs
 * in will use. Each account has a folder under `kRemoteProfilesFolder`, where kept.txt names the
 * local profile that keeps its sign-in and "Profile/" holds the one-game copy.
 * `PrepareRemoteProfile` chooses between keeping (`KeepProfile`), a profile already linked here
 * (`UseHere`) and fetching the copy; `SyncKept` brings a kept profile in step with the service.
 * Results come through the `done` callbacks, so the lambdas copy what they need and hold just the
 * context by reference. The two kinds of profile have separate bookkeeping, told apart by the flag
 * of `remote::Line`: true for the kept one, false for the copy.
 */
#include "online/kept_profiles.hpp"

#include <charconv>

#include "online/accounts.hpp"
#include "online/remote_sides.hpp"
#include "platform/files.hpp"
#include "platform/online_client.hpp"
#include "platform/players.hpp"
#include "platform/profiles.hpp"
#include "players/later_subsystems.hpp"
#include "players/offline_client.hpp"

namespace qlv::online {
namespace {

constexpr const char* kCouldNotKeep = "This device couldn't keep the sign-in.";
constexpr const char* kSignInFirst = "Sign in first.";

// Takes either kind of line ending and trims spaces and tabs: "  abc \r\nxyz" gives "abc". Text
// without a line break is taken whole, and blank text gives an empty string.
std::string FirstLine(const std::string& text) {
  std::string line = text.substr(0, text.find_first_of("\r\n"));
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.erase(0, 1);
  return line;
}

// Lets a record in kept.txt be ignored once the profile it names no longer exists.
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

}  // namespace

// The username becomes a folder name, so one that could point elsewhere is refused: "..", "a/b"
// and "c:" all give nothing, as does an empty name. "player1" gives its own folder with a slash at
// the end, which callers rely on when they append file names.
std::optional<std::string> AccountFolder(const std::string& username) {
  if (username.empty() || username == "." || username == ".." ||
      username.find_first_of("/\\:") != std::string::npos)
    return std::nullopt;
  // Read as unsigned, so the bytes of a UTF-8 name, 0x80 and up, aren't negative and taken for
  // control characters.
  for (const unsigned char c : username)
    if (c < 0x20 || c == 0x7f) return std::nullopt;
  return std::string(kRemoteProfilesFolder) + username + "/";
}

// A missing or blank file leaves its field unset rather than failing, so callers must test `id`
// and `version` before using them.
KeptRecord ReadKeptRecord(const OnlineContext& cx, const std::string& folder) {
  KeptRecord r;
  r.folder = folder;
  if (const std::optional<std::string> text = cx.files.read(folder + "kept.txt"))
    if (std::string id = FirstLine(*text); !id.empty()) r.id = std::move(id);
  if (const std::optional<std::string> text = cx.files.read(folder + "kept-version.txt")) {
    const std::string line = FirstLine(*text);
    long long v = 0;
    const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), v);
    // The whole line has to be a number that fits: "12" gives 12, while "12x", an empty line or an
    // overflowing number leave the version unset.
    if (ec == std::errc() && end == line.data() + line.size() && !line.empty()) r.version = v;
  }
  return r;
}

// The kept record comes first and the client's list second. A result with `kept` true and `linked`
// false means that the profile is still here but its sign-in has gone, which `KeepProfile` mends.
std::optional<PreparedHere> ProfileHere(const OnlineContext& cx, const std::string& username) {
  const std::optional<std::string> folder = AccountFolder(username);
  if (!folder) return std::nullopt;
  const KeptRecord kept = ReadKeptRecord(cx, *folder);
  if (kept.id && HasLocalProfile(cx, *kept.id))
    return PreparedHere{*kept.id, true, Linked(cx, *kept.id, username)};
  // No usable kept record, yet a profile here may be signed in to the account all the same; it is
  // reported as linked but not kept.
  for (const AccountState& p : Quorlavine(cx.system).GetProfiles())
    if (p.Username == username && p.SignedIn()) return PreparedHere{p.Id, false, true};
  return std::nullopt;
}

// Takes the last part of the path when the part before it is exactly "LocalProfiles".
// "Save/LocalProfiles/0001/" gives "0001", while "Save/MyLocalProfiles/0001" gives nothing.
std::optional<std::string> LocalProfileIdOf(const std::string& dir) {
  std::string_view d(dir);
  while (!d.empty() && d.back() == '/') d.remove_suffix(1);
  const std::size_t slash = d.rfind('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string_view id = d.substr(slash + 1);
  const std::string_view parent = d.substr(0, slash);
  constexpr std::string_view kLocal = "LocalProfiles";
  // The size is compared before the character ahead of "LocalProfiles" is read, so a path that
  // begins with that name is accepted without reading in front of it.
  if (id.empty() || id == "." || id == ".." || !parent.ends_with(kLocal) ||
      (parent.size() > kLocal.size() && parent[parent.size() - kLocal.size() - 1] != '/'))
    return std::nullopt;
  return std::string(id);
}

// The reverse of kept.txt, found by reading each account folder's record in turn; the first match
// wins. A folder without a record has an unset id, which equals no string.
std::optional<std::string> KeptUsernameFor(const OnlineContext& cx, const std::string& id) {
  for (const std::string& name : cx.files.list(kRemoteProfilesFolder)) {
    const std::optional<std::string> folder = AccountFolder(name);
    if (!folder || !cx.files.is_dir(*folder)) continue;
    if (ReadKeptRecord(cx, *folder).id == id) return name;
  }
  return std::nullopt;
}

// Finds the bookkeeping that belongs to a profile folder. A local profile some account keeps gets
// the kept line; a path of the form account folder plus "Profile" gets the copy's line; other
// folders get none.
std::optional<remote::Line> LineOf(const OnlineContext& cx, const std::string& dir) {
  if (const std::optional<std::string> id = LocalProfileIdOf(dir))
    if (const std::optional<std::string> username = KeptUsernameFor(cx, *id))
      if (const std::optional<std::string> folder = AccountFolder(*username))
        return remote::Line(*folder, true);
  std::string_view d(dir);
  while (!d.empty() && d.back() == '/') d.remove_suffix(1);
  constexpr std::string_view kProfile = "/Profile";
  if (!d.starts_with(kRemoteProfilesFolder) || !d.ends_with(kProfile)) return std::nullopt;
  const std::string_view rest =
      d.substr(std::string_view(kRemoteProfilesFolder).size(),
               d.size() - std::string_view(kRemoteProfilesFolder).size() - kProfile.size());
  // A deeper path leaves a slash in `rest`, which `AccountFolder` refuses.
  const std::optional<std::string> folder = AccountFolder(std::string(rest));
  if (!folder) return std::nullopt;
  return remote::Line(*folder, false);
}

namespace {

// `SyncKept` needs this, since files fetched under a loaded profile would otherwise not reach the
// engine.
bool CanReload(const OnlineContext& cx) {
  return cx.profiles && cx.profiles->has(ProfileAddition::ReloadLocalProfile);
}

// The side's session token.
std::optional<std::string> TokenOf(const OnlineContext& cx, PlayerNumber pn) {
  return Quorlavine(cx.system).GetSessionToken(pn);
}

}  // namespace

void SyncKept(const OnlineContext& cx, const std::string& token, const std::string& username,
              const std::string& id, const std::string& dir, const remote::Progress& progress,
              const SyncDone& done) {
  // A side that follows the folder sends its own saves; the engine can't take a fetch in
  // without reading the profile again.
  if (!CanReload(cx) || Following(cx, dir)) return done(true, "");
  const std::optional<std::string> folder = AccountFolder(username);
  if (!folder) return done(true, "");
  // What the sides playing it have in memory goes into the folder first.
  for (PlayerNumber pn : kPlayers)
    if (cx.players.is_side_joined(pn) && SlotHolds(cx, pn, dir))
      cx.profiles->save_player_profile(pn);
  const remote::Line line(*folder, true);
  // Read before the fetch, which may change the stored version; the callback needs the earlier
  // value.
  const std::optional<long long> before = remote::StateOf(cx, line).version;
  remote::Fetch(cx, token, username, line, dir, progress,
                [&cx, line, before, id, done](const remote::FetchResult& r) {
                  // An unset version also counts as different from 0, so an unknown standing is
                  // cleared as well. Once 0 has been written, the next sync that finds nothing on
                  // the service skips this.
                  if (r.ok && r.version == 0 && before != 0) {
                    // The service's profile is gone: this one goes up as its first when it is
                    // next followed.
                    remote::Forget(cx, line);
                    remote::WriteVersion(cx, line, 0);
                  }
                  // The profile is read again before `done` runs, so whoever waits on it finds the
                  // fetched data loaded.
                  if (r.ok && r.changed) cx.profiles->ReloadLocalProfile(id);
                  done(r.ok, r.message);
                });
}

void RefreshKeptProfile(const OnlineContext& cx, const std::string& dir,
                        const remote::Progress& progress, const SyncDone& done) {
  const std::optional<std::string> id = LocalProfileIdOf(dir);
  const std::optional<std::string> username = id ? KeptUsernameFor(cx, *id) : std::nullopt;
  Record account;
  // The lookup runs even without an id, with an empty one standing in; the `id &&` test then
  // throws that result away.
  if (const auto it = AccountsOf(cx).profiles.find(ProfileDir(id.value_or("")));
      id && it != AccountsOf(cx).profiles.end())
    account = it->second;
  // Without a linked account, a token or a connection there is nothing to fetch, and the answer is
  // still ok: the profile is used as it stands on this device.
  if (!username || !account || account->token.empty() || !Quorlavine(cx.system).IsOnline()) {
    // A profile altered outside the game gets its mark before the next save signs it afresh.
    if (username)
      if (const std::optional<std::string> folder = AccountFolder(*username))
        remote::Trusted(cx, remote::Line(*folder, true), dir, remote::Required(cx, nullptr));
    return done(true, "");
  }
  SyncKept(cx, account->token, *username, *id, dir, progress, done);
}

namespace {

// The account already signs in with a profile here: the new sign-in is let go, and the kept
// profile is brought in step first.
void UseHere(const OnlineContext& cx, PlayerNumber pn, const PreparedHere& here,
             const PrepareProgress& progress, const PrepareDone& done) {
  Quorlavine(cx.system).SignOut(pn);
  Sync(cx);
  // A profile that is linked but not kept has no bookkeeping here to sync with, so it is used at
  // once.
  if (!here.kept) return done(true, "", here.id, here);
  // The outcome of the refresh is dropped on purpose of the flow: a failed fetch still answers ok,
  // with the profile as it is on disk.
  RefreshKeptProfile(cx, ProfileDir(here.id), progress,
                     [done, here](bool, const std::string&) { done(true, "", here.id, here); });
}

// What the one-game copy hands on to the kept profile made from it.
struct FromCopy {
  std::string dir;  // the copy's folder, or empty for none
  // Written as the kept profile's version at the end of `KeepStep`, also when there is no copy.
  long long version = 0;
  std::optional<remote::Line> line;  // its bookkeeping, when the kept one goes on from it
};

// Makes or renews the kept profile, then records it. The client's id has to come first because
// kept.txt stores it, and the copy is removed only after its standing has been taken over.
void KeepStep(const OnlineContext& cx, PlayerNumber pn, const std::string& folder,
              const std::optional<PreparedHere>& here, const FromCopy& from,
              const PrepareDone& done) {
  OnlineClient& client = Quorlavine(cx.system);
  const std::optional<std::string> id = client.KeepSignIn(pn, from.dir, here ? here->id : "");
  if (!id) return done(false, kCouldNotKeep, std::nullopt, here);
  // Kept, though perhaps only until the game closes: the client says why in the profile's error.
  std::string kept_for_now;
  for (const AccountState& p : client.GetProfiles())
    if (p.Id == *id) kept_for_now = p.Error;
  // This file is what ties the account to the profile later on, so failing to write it counts as
  // not kept, and the copy and its bookkeeping are left alone.
  if (!cx.files.write(folder + "kept.txt", *id + "\n"))
    return done(false, kCouldNotKeep, std::nullopt, here);
  const remote::Line kept(folder, true);
  if (from.line) {
    // The kept profile goes on from the copy's standing.
    const remote::Line& copy = *from.line;
    const remote::CopyState state = remote::StateOf(cx, copy);
    // Clears what an earlier kept profile left behind before the copy's standing goes in, so the
    // two don't mix.
    remote::Forget(cx, kept);
    // The base goes across as an archive, unpacked on the kept side and then deleted. If the copy
    // has no base or can't be zipped, the kept profile simply goes on without one.
    if (remote::Has(cx, copy.base) && remote::Zip(cx, copy.base, kept.take_zip, {})) {
      remote::Unpack(cx, kept.take_zip, kept.base);
      cx.files.remove(kept.take_zip);
    }
    remote::Mark(cx, kept.unsent, state.unsent);
    // Pending isn't carried over as a mark of its own: a copy with pending set and doubt clear
    // leaves the kept profile in doubt.
    remote::Mark(cx, kept.doubt, state.doubt || state.pending);
    remote::Mark(cx, kept.untrusted, state.untrusted);
    // A side may still be following the copy's folder; the files and their bookkeeping then have
    // to stay.
    if (!Following(cx, from.dir)) {
      cx.files.remove_tree(from.dir);
      remote::Forget(cx, copy);
      cx.files.remove(copy.version);
    }
  }
  remote::WriteVersion(cx, kept, from.version);
  Sync(cx);
  // Still a success when `kept_for_now` holds text; that message tells the player why the sign-in
  // may not last.
  done(true, kept_for_now, id, here);
}

void KeepProfile(const OnlineContext& cx, PlayerNumber pn, const OnlineAccount& account,
                 const PrepareProgress& progress, const PrepareDone& done) {
  // With no callback nobody could learn the outcome, so nothing is started.
  if (!done) return;
  OnlineClient& client = Quorlavine(cx.system);
  const std::optional<std::string> token = TokenOf(cx, pn);
  if (!token || account.username.empty() || !client.CanKeepSignIn())
    return done(false, kSignInFirst, std::nullopt, std::nullopt);
  const std::optional<PreparedHere> here = ProfileHere(cx, account.username);
  // Only a linked profile ends here. One that is kept but no longer signed in goes on below to get
  // its sign-in back.
  if (here && here->linked) return UseHere(cx, pn, *here, progress, done);
  const std::optional<std::string> folder = AccountFolder(account.username);
  if (!folder) return done(false, kCouldNotKeep, std::nullopt, here);
  const KeptRecord kept = ReadKeptRecord(cx, *folder);
  if (!remote::RemoteProfilesOn(cx)) {
    // A new profile starts empty; a kept one stays at the version it has.
    const long long version = here && kept.version ? *kept.version : 0;
    // With remote profiles off nothing is fetched, so the empty folder name tells `KeepStep` that
    // there is no copy to take in.
    return KeepStep(cx, pn, *folder, here, {"", version, std::nullopt}, done);
  }
  if (here && remote::CanMerge(cx) && CanReload(cx)) {
    // A kept profile whose sign-in had gone: it keeps the sign-in again and meets the service's
    // copy in its own folder.
    const std::optional<std::string> id = client.KeepSignIn(pn, "", here->id);
    if (!id || !cx.files.write(*folder + "kept.txt", *id + "\n"))
      return done(false, kCouldNotKeep, std::nullopt, here);
    Sync(cx);
    // The sign-in is already kept at this point, so a failed sync doesn't undo it and the answer
    // is ok either way.
    return SyncKept(cx, *token, account.username, *id, ProfileDir(*id), progress,
                    [done, id, here](bool, const std::string&) { done(true, "", id, here); });
  }
  // Otherwise the profile comes to the one-game copy first.
  const remote::Line line(*folder, false);
  const std::string copy_dir = *folder + "Profile/";
  const std::string username = account.username;
  remote::Fetch(
      cx, *token, username, line, copy_dir, progress,
      [&cx, pn, folder = *folder, here, line, copy_dir, username,
       done](const remote::FetchResult& r) {
        // Nothing has been kept yet, so a failed fetch leaves the device without a half-made kept
        // profile.
        if (!r.ok) return done(false, r.message, std::nullopt, here);
        remote::Copy(cx, username, r.version);
        // Version 0 means that the service holds no profile yet, so no copy is handed on. Above 0
        // the copy is, but its bookkeeping goes along only when the account has no profile here
        // already.
        if (r.version > 0)
          return KeepStep(
              cx, pn, folder, here,
              {copy_dir, r.version, here ? std::nullopt : std::optional<remote::Line>(line)}, done);
        KeepStep(cx, pn, folder, here, {"", r.version, std::nullopt}, done);
      });
}

// A side signed in on profile selection: kept with a local profile when the player asked and
// the client can; else the account's profile here when one is linked; else the account's
// one-game copy, loaded as the screen finishes.
void PrepareRemoteProfile(const OnlineContext& cx, PlayerNumber pn, const OnlineAccount& account,
                          bool keep, const PrepareProgress& progress, const PrepareDone& done) {
  if (!done) return;
  OnlineClient& client = Quorlavine(cx.system);
  const std::optional<std::string> token = TokenOf(cx, pn);
  if (!token || account.username.empty())
    return done(false, kSignInFirst, std::nullopt, std::nullopt);
  const std::size_t side = static_cast<std::size_t>(pn);
  if (keep && client.CanKeepSignIn())
    return KeepProfile(
        cx, pn, account, progress,
        [&cx, side, done](bool ok, const std::string& message, const std::optional<std::string>& id,
                          const std::optional<PreparedHere>& here) {
          // Marked only after success, and without a remote record, since this side plays a local
          // profile.
          if (ok) PreparedSides(cx)[side] = PreparedSide{.kept = true};
          done(ok, message, id, here);
        });
  // A profile found here but not linked is passed over: the player hasn't asked to keep the
  // sign-in, or the client can't, so the account's copy is used.
  const std::optional<PreparedHere> here = ProfileHere(cx, account.username);
  if (here && here->linked) return UseHere(cx, pn, *here, progress, done);
  const std::optional<std::string> folder = AccountFolder(account.username);
  if (!folder) return done(false, kSignInFirst, std::nullopt, std::nullopt);
  const remote::Line line(*folder, false);
  const std::string copy_dir = *folder + "Profile/";
  remote::Fetch(cx, *token, account.username, line, copy_dir, progress,
                [&cx, side, account, token = *token, folder = *folder, line, copy_dir,
                 done](const remote::FetchResult& r) {
                  // On failure the side's entry in `PreparedSides` is left untouched.
                  if (!r.ok) return done(false, r.message, std::nullopt, std::nullopt);
                  remote::Copy(cx, account.username, r.version);
                  RemoteSide record =
                      MakeRemoteRecord(account.username, folder, copy_dir, r.version, token, line);
                  // Stored before `done` runs, so the caller can rely on the entry being there.
                  // `DropPrepared` takes it out again.
                  PreparedSides(cx)[side] = PreparedSide{.account = account, .remote = record};
                  done(true, "", std::nullopt, std::nullopt);
                });
}

}  // namespace

// The functions hold the context by reference, so it must outlive them.
void InstallKeptProfiles(const OnlineContext& cx) {
  cx.functions.define(fn::KeepProfile,
                      [&cx](PlayerNumber pn, const OnlineAccount& account, PrepareProgress progress,
                            PrepareDone done) { KeepProfile(cx, pn, account, progress, done); });
  cx.functions.define(
      fn::PrepareRemoteProfile,
      [&cx](PlayerNumber pn, const OnlineAccount& account, bool keep, PrepareProgress progress,
            PrepareDone done) { PrepareRemoteProfile(cx, pn, account, keep, progress, done); });
  cx.functions.define(
      fn::RefreshKeptProfile,
      [&cx](const std::string& dir, fn::RefreshProgress progress, fn::RefreshDone done) {
        // The caller may pass no callback, while the steps inside call theirs without testing it,
        // so it is wrapped here.
        RefreshKeptProfile(cx, dir, progress, [done](bool ok, const std::string& message) {
          if (done) done(ok, message);
        });
      });
  cx.functions.define(fn::DropPrepared, [&cx](PlayerNumber pn) {
    PreparedSides(cx)[static_cast<std::size_t>(pn)].reset();
  });
}

}  // namespace qlv::online
