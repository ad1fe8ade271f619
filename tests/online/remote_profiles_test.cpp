// The machine's copies of a profile kept on the service: their bookkeeping, when a copy is
// trusted, how the service's copy is taken (merged or in its place), and bringing a copy in step
// against the running local service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/songs/zip_archive.hpp"
#include "online/remote_profiles.hpp"
#include "platform/profiles.hpp"
#include "players/later_subsystems.hpp"
#include "tests/online/service_fixture.hpp"
#include "tests/support/remote_profile_service.hpp"

namespace qlv::tests {
namespace {

namespace remote = online::remote;

// The closing slash matters: the tests build paths by appending names such as "Profile/" or
// "version.txt" straight to this string.
constexpr const char* kAnna = "/Save/Quorlavine/RemoteProfiles/anna/";

// The default weight is what the tests here use throughout, so two profiles differ in their song
// count alone and a merge can be read off one number.
std::string ProfileSettings(const char* weight = "150") {
  return std::string("[Editable]\nDisplayName=Anna\nWeightPounds=") + weight + "\n";
}
std::string ProfileStats(int songs) {
  return "[General]\nTotalSongsPlayed=" + std::to_string(songs) + "\n";
}
std::string ProfileZip(int songs, const char* weight = "150") {
  return host::WriteZip({{"Editable.ini", ProfileSettings(weight), false, true},
                         {"Stats.ini", ProfileStats(songs), false, true}});
}

// Base state for the tests: one account folder, the one-game copy's bookkeeping in `line` and its
// profile in `dir`. A test puts files there by hand, calls one remote function and reads the
// outcome back from the files.
struct RemoteProfiles : OnlineTest {
  const std::string dir = std::string(kAnna) + "Profile/";
  remote::Line line{kAnna, false};
  const online::OnlineContext& cx() { return sys.context<online::OnlineContext>(); }
  // The ASSERTs end only this helper when a write fails, not the test that called it. GoogleTest
  // marks the test failed, but its later checks still run.
  void put_profile(const std::string& folder, int songs, const char* weight = "150") {
    ASSERT_TRUE(host.files.write(folder + "Editable.ini", ProfileSettings(weight)));
    ASSERT_TRUE(host.files.write(folder + "Stats.ini", ProfileStats(songs)));
  }
  // Returns -1 both for a missing Stats.ini and for one without the count, so a check against -1
  // also serves to say that a folder was never made.
  int songs(const std::string& folder) {
    const std::optional<std::string> text = host.files.read(folder + "Stats.ini");
    if (!text) return -1;
    const std::size_t at = text->find("TotalSongsPlayed=");
    // 17 is the length of "TotalSongsPlayed=", so the number starts right behind it. std::stoi
    // stops at the line's end: "TotalSongsPlayed=12\n" gives 12.
    return at == std::string::npos ? -1 : std::stoi(text->substr(at + 17));
  }
  bool has(const std::string& path) { return host.files.exists(path); }
  std::optional<std::string> version_file() { return host.files.read(line.version); }
  // Brings the one-game copy in step; the result once it came.
  std::optional<remote::FetchResult> fetch(const std::string& token) {
    std::optional<remote::FetchResult> result;
    // Fetch reports through a callback, so the result stays empty until pump has run the game long
    // enough for the answer to come. A fetch that never reports fails the EXPECT below and returns
    // an empty optional, which callers catch with ASSERT_TRUE.
    remote::Fetch(cx(), token, "anna", line, dir, nullptr,
                  [&result](const remote::FetchResult& r) { result = r; });
    EXPECT_TRUE(pump([&] { return result.has_value(); }));
    return result;
  }
  // Signs side 1 in and returns its token, or an empty string if the sign-in failed. Call it
  // before fetch, which needs the token to ask the service.
  std::string token() {
    online::Record record = sign_in(PlayerNumber::P1, "anna");
    return record ? record->token : std::string();
  }
};

// Both copies share one account folder, so the flag given to Line has to yield different names for
// each. If two names met, one copy's version or marks would be read as the other's.
TEST_F(RemoteProfiles, EachCopyKeepsItsBookkeepingBesideTheOtherInTheAccountFolder) {
  const remote::Line kept(kAnna, true);
  EXPECT_EQ(line.version, std::string(kAnna) + "version.txt");
  EXPECT_EQ(line.pending_merged, std::string(kAnna) + "pending-merged.zip");
  EXPECT_EQ(line.base, std::string(kAnna) + "Base/");
  EXPECT_EQ(kept.version, std::string(kAnna) + "kept-version.txt");
  EXPECT_EQ(kept.untrusted, std::string(kAnna) + "kept-untrusted.txt");
  EXPECT_EQ(kept.synced, std::string(kAnna) + "KeptSynced/");
  EXPECT_EQ(kept.work, std::string(kAnna) + "KeptWork/");
}

TEST_F(RemoteProfiles, TrustDependsOnTheServiceTheMarkAndTheSignature) {
  struct Case {
    const char* what;
    bool required, marked, profile;
    const char* change;  // a file changed by hand after the game signed it
    bool trusted, marked_after;
  };
  // The first row is trusted although it is both marked and altered, because nothing is required.
  // The second is untrusted by its mark alone, with its files just as saved. With no profile there
  // is nothing to doubt, so the third is trusted.
  const Case cases[] = {
      {"not required: the mark goes", false, true, true, "x", true, false},
      {"required and already marked", true, true, true, nullptr, false, true},
      {"required, no profile", true, false, false, nullptr, true, false},
      {"required, as the game saved it", true, false, true, nullptr, true, false},
      {"required, changed by hand", true, false, true, "[General]\nTotalSongsPlayed=999\n", false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the last row's mark, profile and signature. A leftover untrusted mark would decide
    // the next row before its signature was looked at.
    host.files.remove_tree(kAnna);
    if (c.profile) {
      put_profile(dir, 3);
      host.game.join_player(PlayerNumber::P2);
      ASSERT_TRUE(host.profiles.LoadProfileFromDir(PlayerNumber::P2, dir, "Anna"));
      // Saving through the game is what signs the files. The hand-made files from put_profile
      // carry no signature, so without this step the "as the game saved it" row would have nothing
      // to match.
      ASSERT_TRUE(host.profiles.save_player(PlayerNumber::P2));
      if (c.change) {
        // Written after the save, so the signature still belongs to the old contents.
        ASSERT_TRUE(host.files.write(dir + "Stats.ini", c.change));
      }
    }
    if (c.marked) remote::Mark(cx(), line.untrusted, true);
    // Loading and saving may log too; clearing here means the message looked for below can only
    // come from Trusted.
    host.log.clear();
    EXPECT_EQ(remote::Trusted(cx(), line, dir, c.required), c.trusted);
    EXPECT_EQ(has(line.untrusted), c.marked_after);
    // Holds for the last row alone: a mark already there, or a service that doesn't require
    // signatures, settles the matter without this message being checked.
    if (c.change && c.required && !c.marked) {
      EXPECT_TRUE(host.log.contains(
          host::LogLevel::Info,
          "Quorlavine: the profile in " + dir + " isn't as the game saved it (Altered)"));
    }
  }
}

// Merging from a base adds what each side gained since: 5 + (12 - 5) + (9 - 5) = 16. Merging
// without a base can't tell shared plays from new ones, so this copy's 12 stands. Replacing gives
// the service's 9.
TEST_F(RemoteProfiles, TakingTheServicesCopyMergesOrReplacesByTheCopysMarks) {
  // This copy played 12 songs, the service's 9, the base 5.
  struct Case {
    const char* what;
    // The defaults describe a trusted copy in step with a base kept, so each row names only what
    // differs. The "in step" row therefore sets nothing but its result.
    bool profile = true, trusted = true, unsent = false, diverged = false, doubt = false,
         base = true, theirs_unreadable = false, mine_unreadable = false;
    int songs;  // in the copy afterwards
    bool changed = true;
    bool unsent_after = false;
  };
  // The untrusted row is also unsent, and still ends at 9 with the unsent mark gone: distrust
  // outweighs unsent plays. Had it been merged, the count would be 16.
  const Case cases[] = {
      {.what = "unsent: merged from the base", .unsent = true, .songs = 16, .unsent_after = true},
      {.what = "in step: replaced", .songs = 9},
      {.what = "in doubt: merged without a base", .doubt = true, .songs = 12},
      {.what = "no base kept: merged without one", .base = false, .songs = 12},
      {.what = "diverged: merged, Synced goes", .diverged = true, .songs = 16},
      {.what = "untrusted: replaced, the marks go", .trusted = false, .unsent = true, .songs = 9},
      {.what = "no profile here: the service's", .profile = false, .unsent = true, .songs = 9},
      {.what = "the service's copy doesn't read: this one stays and goes up",
       .unsent = true,
       .theirs_unreadable = true,
       .songs = 12,
       .changed = false,
       .unsent_after = true},
      {.what = "this copy doesn't read: the service's takes its place",
       .unsent = true,
       .mine_unreadable = true,
       .songs = 9},
  };
  const std::string from = line.incoming;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.files.remove_tree(kAnna);
    if (c.profile) put_profile(dir, 12);
    if (c.mine_unreadable) {
      ASSERT_TRUE(host.files.write(dir + "Stats.ini", "[General\nbroken"));
    }
    // Written whether or not the row has a profile, so the "no profile" row still has a folder
    // holding this one file.
    ASSERT_TRUE(host.files.write(dir + "Quorlavine.ini", "[Keys]\n"));
    put_profile(from, 9);
    if (c.theirs_unreadable) {
      ASSERT_TRUE(host.files.write(from + "Stats.ini", "[General\nbroken"));
    }
    if (c.base) put_profile(line.base, 5);
    // A Synced folder is the sign of divergence: it holds what went up while the copy in play
    // stayed as it was. No unsent mark is needed for the merge, and none is left after it.
    if (c.diverged) put_profile(line.synced, 9);
    if (c.unsent) remote::Mark(cx(), line.unsent, true);
    if (c.doubt) remote::Mark(cx(), line.doubt, true);
    if (!c.trusted) remote::Mark(cx(), line.untrusted, true);
    const std::string zip = std::string(kAnna) + "service.zip";
    // Zipped after the row's damage is done, so the archive and the unpacked folder given to Take
    // hold the same contents.
    ASSERT_TRUE(host.profiles.ZipProfileDir(from, zip, {}));
    std::vector<std::string> progress;
    const remote::TakeResult t =
        remote::Take(cx(), line, dir, from, zip, 7, c.trusted,
                     [&progress](const std::string& text) { progress.push_back(text); });
    EXPECT_TRUE(t.ok) << t.message;
    EXPECT_EQ(t.changed, c.changed);
    EXPECT_EQ(songs(dir), c.songs);
    EXPECT_EQ(has(line.unsent), c.unsent_after);
    EXPECT_FALSE(has(line.untrusted));
    // The version is recorded even where the service's copy couldn't be read and this one stayed.
    // That row also keeps its unsent mark, so this copy still counts as having something to send.
    EXPECT_EQ(version_file(), "7\n");
    EXPECT_TRUE(has(dir + "Quorlavine.ini"));  // the machine's own file stays either way
    if (c.changed) {
      EXPECT_FALSE(has(line.doubt));
      EXPECT_FALSE(has(line.synced));
      EXPECT_EQ(songs(line.base), 9);  // the base is now what the service had
    }
    if (c.theirs_unreadable) {
      EXPECT_FALSE(has(line.doubt));  // a base was used
    }
  }
}

// Settle compares the digest in the pending file with the one the service answers. If they match,
// the upload arrived: the sent zip becomes the base and the service's version is recorded. If not,
// the recorded version 4 tells whether anyone else has saved since.
TEST_F(RemoteProfiles, AnUploadThatGotNoAnswerIsSettledByTheServicesAnswer) {
  struct Case {
    const char* what;
    const char* digest;  // as the pending file holds it
    bool merged;         // pending-merged.zip is there
    long long service_version;
    bool arrived, doubt;
  };
  // The last two rows differ only in the service's version. At 4 nothing has happened since the
  // upload began. At 6 someone saved, and whether this copy's upload was among those saves can't
  // be told, so the copy is in doubt.
  const Case cases[] = {
      {"it arrived", nullptr, false, 5, true, false},
      {"it arrived, merged", nullptr, true, 5, true, false},
      {"another copy, same version: nothing else", "ab12", false, 4, false, false},
      {"another copy, the version moved: in doubt", "ab12", false, 6, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.files.remove_tree(kAnna);
    ASSERT_TRUE(remote::WriteVersion(cx(), line, 4));
    ASSERT_TRUE(host.files.write(line.pending_zip, ProfileZip(20)));
    if (c.merged) {
      // A count of 30 against the pending zip's 20 shows which archive ends up where: 20 in Base,
      // 30 in Synced.
      ASSERT_TRUE(host.files.write(line.pending_merged, ProfileZip(30)));
    }
    const std::string sha = *remote::Sha256(cx(), line.pending_zip);
    // The matching digest is written with a space before and a newline after it, so the comparison
    // has to ignore surrounding whitespace.
    ASSERT_TRUE(
        host.files.write(line.pending, c.digest ? std::string(c.digest) : " " + sha + "\n"));
    remote::RemoteProfileAnswer answer;
    answer.version = c.service_version;
    answer.sha256 = sha;
    remote::Settle(cx(), line, answer);
    // The pending files go in every row, matched or not; left behind, they would be settled again
    // against a later answer.
    EXPECT_FALSE(has(line.pending) || has(line.pending_zip) || has(line.pending_merged));
    // A doubt mark makes a later Take merge without the base, as its "in doubt" row shows, so that
    // plays which may have arrived already aren't counted twice.
    EXPECT_EQ(has(line.doubt), c.doubt);
    EXPECT_EQ(songs(line.base), c.arrived ? 20 : -1);
    EXPECT_EQ(songs(line.synced), c.merged ? 30 : -1);
    EXPECT_EQ(version_file(), c.arrived ? std::to_string(c.service_version) + "\n" : "4\n");
  }
}

// Copy is told version 0, the service holding no profile. A record of 0 means the copy never went
// up, so it stays. A record of 3 means it came from a profile that is now gone, so it goes with
// its base, and the record starts again at 0.
TEST_F(RemoteProfiles, TheOneGameCopysRecordFollowsTheServicesVersion) {
  struct Case {
    const char* what;
    const char* recorded;  // null: no version file
    bool stays;
  };
  const Case cases[] = {
      {"made here and never sent", "0\n", true},
      {"the service's profile is gone", "3\n", false},
      {"no record", nullptr, false},
      {"a record that doesn't read is kept as it is", "three\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.files.remove_tree(kAnna);
    put_profile(dir, 2);
    put_profile(line.base, 2);
    if (c.recorded) {
      ASSERT_TRUE(host.files.write(line.version, c.recorded));
    }
    const auto copy = remote::Copy(cx(), "anna", 0);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->profile_dir, dir);
    EXPECT_EQ(has(dir + "Editable.ini"), c.stays);
    EXPECT_EQ(has(line.base), c.stays);
    // Only the unreadable record is left untouched. Without a file at all, the copy is removed and
    // "0\n" written.
    const bool unreadable = c.recorded && std::string(c.recorded) == "three\n";
    EXPECT_EQ(version_file(), unreadable ? "three\n" : "0\n");
  }
  // A username the service gives never names a path.
  for (const char* name : {"..", ".", "a/b", "a\\b", ""})
    EXPECT_FALSE(remote::Copy(cx(), name, 1)) << name;
  // The explicit length keeps the NUL inside the name. Built from the literal alone, the string
  // would end at "a", which is a valid username.
  EXPECT_FALSE(remote::Copy(cx(), std::string("a\0b", 3), 1));
}

// The digits end at the first other character, so "v17-3" gives 17, not 173 or 3. A run too long
// for the number type gives no version rather than a wrapped or clipped one.
TEST_F(RemoteProfiles, AnETagsVersionIsItsFirstRunOfDigits) {
  EXPECT_EQ(remote::EtagVersion("\"17\""), 17);
  EXPECT_EQ(remote::EtagVersion("W/\"profile-17\""), 17);
  EXPECT_EQ(remote::EtagVersion("W/\"v17-3\""), 17);
  EXPECT_EQ(remote::EtagVersion("\"abc\""), std::nullopt);
  EXPECT_EQ(remote::EtagVersion("99999999999999999999999"), std::nullopt);
}

TEST_F(RemoteProfiles, AFetchWaitsForTheCopysUploadRunAndRunsInOrder) {
  std::vector<int> ran;
  remote::BeginSending(cx(), line);
  // One FinishSending below ends the run in spite of two starts, so starts aren't counted and must
  // not be expected to pair up.
  remote::BeginSending(cx(), line);  // the first start time stays
  remote::WhenIdle(cx(), line, [&ran] { ran.push_back(1); });
  remote::WhenIdle(cx(), line, [&ran] { ran.push_back(2); });
  // Same account folder but the other copy: waiting goes by the copy, not by the account.
  remote::WhenIdle(cx(), remote::Line(kAnna, true), [&ran] { ran.push_back(3); });
  EXPECT_EQ(ran, std::vector<int>{3});  // another copy doesn't wait
  remote::FinishSending(cx(), line);
  EXPECT_EQ(ran, (std::vector<int>{3, 1, 2}));
  remote::WhenIdle(cx(), line, [&ran] { ran.push_back(4); });
  EXPECT_EQ(ran.back(), 4);
  // A run whose answer was lost with its screen counts as over after 300 s.
  remote::BeginSending(cx(), line);
  remote::WhenIdle(cx(), line, [&ran] { ran.push_back(5); });
  // One second short of the limit, so 6 joins 5 in the queue.
  host.clock.tick(host::TickClock::TicksIn(299));
  remote::WhenIdle(cx(), line, [&ran] { ran.push_back(6); });
  EXPECT_EQ(ran.back(), 4);
  // The run is now 301 s old. The next WhenIdle finds it over and runs the waiting 5 and 6 before
  // its own 7, so a late caller never overtakes earlier ones.
  host.clock.tick(host::TickClock::TicksIn(2));
  remote::WhenIdle(cx(), line, [&ran] { ran.push_back(7); });
  EXPECT_EQ(ran, (std::vector<int>{3, 1, 2, 4, 5, 6, 7}));
}

TEST_F(RemoteProfiles, WhetherSignedProfilesAreRequiredIsRememberedForWhenTheServiceCantBeAsked) {
  struct Case {
    const char* file;  // null: none
    bool answered, required;
    bool result;
    const char* file_after;
  };
  // Without an answer the file decides, and no file means not required. With an answer the answer
  // decides and is written, except in the last row, where "not required" would add nothing to a
  // missing file.
  const Case cases[] = {
      {nullptr, false, false, false, nullptr}, {"1", false, false, true, "1"},
      {nullptr, true, true, true, "1"},        {"1", true, false, false, "0"},
      {nullptr, true, false, false, nullptr},  // what a missing file means already
  };
  for (const Case& c : cases) {
    host.files.remove(remote::kSignedProfilesFile);
    if (c.file) {
      ASSERT_TRUE(host.files.write(remote::kSignedProfilesFile, c.file));
    }
    remote::RemoteProfileAnswer answer;
    answer.signatures_required = c.required;
    EXPECT_EQ(remote::Required(cx(), c.answered ? &answer : nullptr), c.result);
    EXPECT_EQ(host.files.read(remote::kSignedProfilesFile),
              c.file_after ? std::optional<std::string>(c.file_after) : std::nullopt);
  }
}

// The recorded version equals the service's 5, so no archive is requested; the service's 9 songs
// come from what was stored here when the upload was refused. The merge gives 12 + 9 - 5 = 16, and
// the unsent mark stays because that merge hasn't gone up.
TEST_F(RemoteProfiles, ACopyThatMetANewerOneDuringPlayTakesItAtItsNextFetch) {
  const std::string t = token();
  service.remote_profiles().set("anna", ProfileZip(9), 5);
  ASSERT_TRUE(remote::WriteVersion(cx(), line, 5));
  put_profile(dir, 12);
  put_profile(line.base, 5);
  put_profile(line.synced, 9);  // an upload was refused for it
  remote::Mark(cx(), line.unsent, true);
  const auto r = fetch(t);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->ok) << r->message;
  EXPECT_TRUE(r->changed);
  EXPECT_EQ(service.requests_to("me/remote-profile/archive"), 0);
  EXPECT_EQ(songs(dir), 16);
  EXPECT_EQ(songs(line.base), 9);
  EXPECT_FALSE(has(line.synced));
  EXPECT_FALSE(has(line.take_zip));
  EXPECT_TRUE(has(line.unsent));
}

// The steps build on each other: each fetch starts from the base, version and marks the last one
// left, and the service's request count runs on through the whole test.
TEST_F(RemoteProfiles, AFetchDownloadsOnlyWhatItLacksAndLeavesTheCopyWhenTheServiceHasNone) {
  const std::string t = token();
  ASSERT_FALSE(t.empty());
  put_profile(dir, 4);
  // The service has none: nothing downloaded, nothing touched.
  auto r = fetch(t);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->ok);
  EXPECT_EQ(r->version, 0);
  EXPECT_FALSE(r->changed);
  EXPECT_EQ(service.requests_to("me/remote-profile/archive"), 0);
  EXPECT_EQ(songs(dir), 4);

  // Another device put version 3 there. This copy never met it and kept no base: it may hold
  // plays that never went up, so the two merge, adding no counts.
  service.remote_profiles().set("anna", ProfileZip(9), 3);
  r = fetch(t);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->ok) << r->message;
  EXPECT_EQ(r->version, 3);
  EXPECT_TRUE(r->changed);
  // This copy's 4 stands although the service's 9 is larger: a merge without a base doesn't pick
  // the higher count.
  EXPECT_EQ(songs(dir), 4);
  EXPECT_EQ(songs(line.base), 9);
  EXPECT_EQ(version_file(), "3\n");
  EXPECT_FALSE(has(line.incoming));
  EXPECT_FALSE(has("/Downloads/Quorlavine profile anna.zip"));
  EXPECT_EQ(service.requests_to("me/remote-profile/archive"), 1);

  // In step: asked, not downloaded again.
  r = fetch(t);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->ok);
  EXPECT_FALSE(r->changed);
  EXPECT_EQ(service.requests_to("me/remote-profile/archive"), 1);

  // Played here (unsent) while the service moved on: the two merge.
  put_profile(dir, 11);
  remote::Mark(cx(), line.unsent, true);
  service.remote_profiles().set("anna", ProfileZip(10), 4);
  r = fetch(t);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->ok);
  EXPECT_EQ(songs(dir), 12);  // 11 here, and the one the other device added
  EXPECT_TRUE(has(line.unsent));
}

TEST_F(RemoteProfiles, AHostileArchiveFromTheServiceIsRefusedAndTheLocalCopyStays) {
  const std::string t = token();
  put_profile(dir, 4);
  ASSERT_TRUE(remote::WriteVersion(cx(), line, 1));
  const std::string bad[] = {
      host::WriteZip({{"Editable.ini", ProfileSettings()}, {"../../Preferences.ini", "x"}}),
      host::WriteZip({{"Editable.ini", ProfileSettings()}, {"Quorlavine.ini", "[Keys]\n"}}),
      host::WriteZip({{"Editable.ini", ProfileSettings()}, {"Stats.ini", "/etc/passwd", true}}),
      "not a zip at all",
  };
  long long version = 1;
  for (const std::string& archive : bad) {
    // Each archive gets a version above the recorded 1, since a fetch in step with the service
    // would download nothing and prove nothing.
    service.remote_profiles().set("anna", archive, ++version);
    const auto r = fetch(t);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->ok);
    EXPECT_EQ(r->message, "Your profile couldn't be unpacked.");
    EXPECT_EQ(songs(dir), 4);
    // The version must not move on a refusal. Recorded as met, the refused version would look in
    // step and the next fetch would skip it.
    EXPECT_EQ(version_file(), "1\n");
    EXPECT_FALSE(has(line.incoming));
    // Two levels up from a folder inside the account's is RemoteProfiles/, and two up from the
    // account folder itself is Quorlavine/, so both places are checked.
    EXPECT_FALSE(has("/Save/Quorlavine/RemoteProfiles/Preferences.ini"));
    EXPECT_FALSE(has("/Save/Quorlavine/Preferences.ini"));
    EXPECT_FALSE(has(dir + "Quorlavine.ini"));
  }
}

// The service's version never moves from 2, so the second download is owed to the failed signature
// alone. A merge from the base of 9 would have given 500 + 9 - 9 = 500 and kept the altered count.
TEST_F(RemoteProfiles, AnUntrustedCopyIsDownloadedAgainAndReplaced) {
  const std::string t = token();
  service.remote_profiles().set("anna", ProfileZip(9), 2);
  service.remote_profiles().set_signatures_required(true);
  ASSERT_TRUE(fetch(t));
  host.game.join_player(PlayerNumber::P1);
  ASSERT_TRUE(host.profiles.LoadProfileFromDir(PlayerNumber::P1, dir, "Anna"));
  ASSERT_TRUE(host.profiles.save_player(PlayerNumber::P1));  // signed as the game saved it
  ASSERT_TRUE(host.files.write(dir + "Stats.ini", ProfileStats(500)));  // changed by hand
  remote::Mark(cx(), line.unsent, true);
  const auto r = fetch(t);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->ok);
  EXPECT_TRUE(r->changed);
  EXPECT_EQ(songs(dir), 9);  // never merged: the service's copy takes its place
  EXPECT_FALSE(has(line.untrusted));
  EXPECT_FALSE(has(line.unsent));
  EXPECT_EQ(service.requests_to("me/remote-profile/archive"), 2);
  EXPECT_EQ(host.files.read(remote::kSignedProfilesFile), "1");
}

TEST_F(RemoteProfiles, TheSwitchIsTheServicesAnswerRememberedInItsFile) {
  EXPECT_FALSE(host.files.exists(remote::kRemoteProfilesOnFile));
  EXPECT_FALSE(remote::RemoteProfilesOn(cx()));
  // The first answer is written even when it is what a missing file means.
  EXPECT_EQ(host.files.read(remote::kRemoteProfilesOnFile), "0");
  service.set_feature("anna", "remote_profiles", true);
  sign_in(PlayerNumber::P1, "anna");
  // The account's features arrive some time after the sign-in itself, so the switch has to be
  // waited for.
  ASSERT_TRUE(pump([&] { return remote::RemoteProfilesOn(cx()); }));
  EXPECT_EQ(host.files.read(remote::kRemoteProfilesOnFile), "1");
  EXPECT_TRUE(sys.functions.call(fn::RemoteProfilesOn));
}

// What stays is the profile, its version and kept.txt, which belongs to the other copy. The record
// of version 4 still says where the profile came from once its base and marks are gone.
TEST_F(RemoteProfiles, ForgettingACopyKeepsItsProfileVersionAndKeptRecord) {
  put_profile(dir, 3);
  for (const std::string& folder : {line.base, line.synced, line.incoming, line.work})
    put_profile(folder, 1);
  for (const std::string& file : {line.unsent, line.doubt, line.untrusted, line.take_zip,
                                  line.pending, line.pending_zip, line.pending_merged})
    ASSERT_TRUE(host.files.write(file, "1"));
  ASSERT_TRUE(remote::WriteVersion(cx(), line, 4));
  ASSERT_TRUE(host.files.write(std::string(kAnna) + "kept.txt", "00000001\n"));
  remote::Forget(cx(), line);
  EXPECT_EQ(host.files.list(kAnna),
            (std::vector<std::string>{"Profile", "kept.txt", "version.txt"}));
  EXPECT_EQ(songs(dir), 3);
}

}  // namespace
}  // namespace qlv::tests
