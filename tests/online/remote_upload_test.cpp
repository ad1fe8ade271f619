// Profiles kept on the service, against the running local service: a signed-in side plays the
// account's profile for one game and every save goes back up; a copy saved meanwhile on another
// device is merged before it goes; an upload that got no answer is settled by the next; a sign-in
// kept with a new local profile made from the service's copy; an upload whose run a waiting
// fetch declared lost leaves the copy in doubt.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/files/ini.hpp"
#include "online/kept_profiles.hpp"
#include "online/remote_follow.hpp"
#include "online/remote_profiles.hpp"
#include "online/remote_sides.hpp"
#include "online/sign_in_screen.hpp"
#include "players/later_subsystems.hpp"
#include "tests/online/service_fixture.hpp"
#include "tests/player_numbers.hpp"
#include "tests/support/remote_profile_service.hpp"
#include "tests/support/remote_profile_uploads.hpp"

namespace qlv {
namespace {

constexpr const char* kAnnaFolder = "/Save/Quorlavine/RemoteProfiles/anna/";
constexpr const char* kAnnaCopy = "/Save/Quorlavine/RemoteProfiles/anna/Profile/";

struct RemoteUploadTest : tests::OnlineTest {
  tests::RemoteProfileUploads& uploads = service.remote_uploads();
  const OnlineAccount anna{"Anna", "anna"};

  void SetUp() override {
    service.set_feature("anna", "remote_profiles", true);
    tests::OnlineTest::SetUp();
  }
  const online::OnlineContext& cx() { return sys.context<online::OnlineContext>(); }
  // Side 1 signed in as anna, the account's features heard.
  void sign_in_anna() {
    host.game.join_player(P1);
    ASSERT_TRUE(sign_in(P1, "anna"));
    ASSERT_TRUE(pump([&] { return online::remote::RemoteProfilesOn(cx()); }));
  }

  // A profile's archive as a device would send it: its settings and a count of songs played.
  std::string archive_of(const std::string& name, int songs) {
    const std::string dir = "/Save/Made/" + name + "/";
    host.files.write(dir + "Editable.ini", "[Editable]\nDisplayName=" + name + "\n");
    host.files.write(dir + "Stats.ini",
                     "[General]\nTotalSongsPlayed=" + std::to_string(songs) + "\n");
    const std::string zip = "/Save/Made/" + name + ".zip";
    EXPECT_TRUE(host.profiles.ZipProfileDir(dir, zip, {}));
    return host.files.read(zip).value_or("");
  }
  // The songs a profile folder counts.
  int songs_in(const std::string& dir) {
    const std::optional<std::string> stats = host.files.read(dir + "Stats.ini");
    if (!stats) return -1;
    return host.profiles.read_profile(dir).value_or(ProfileInfo{}).total_songs;
  }
  // The songs the service's profile counts.
  int service_songs() {
    const auto kept = service.remote_profiles().profile_of("anna");
    if (!kept) return -1;
    host.files.write("/Save/Made/service.zip", kept->archive);
    host.files.remove_tree("/Save/Made/service");
    if (!host.profiles.UnzipProfile("/Save/Made/service.zip", "/Save/Made/service/", {})) return -2;
    return songs_in("/Save/Made/service/");
  }
  std::string text(const std::string& path) { return host.files.read(path).value_or("(none)"); }
  bool exists(const std::string& path) { return host.files.exists(path); }
  online::RemoteSide followed(PlayerNumber pn) {
    return online::RemoteSides(cx())[static_cast<std::size_t>(pn)];
  }
  bool idle(PlayerNumber pn) {
    const online::RemoteSide r = followed(pn);
    return r && !r->uploading;
  }

  // Side 1 signed in as anna and playing the account's one-game copy.
  void play_for_one_game() {
    sign_in_anna();
    std::optional<std::pair<bool, std::string>> loaded;
    online::LoadRemoteProfile(
        cx(), P1, anna, [](const std::string&) {},
        [&](bool ok, const std::string& m) { loaded.emplace(ok, m); });
    ASSERT_TRUE(pump([&] { return loaded.has_value(); }));
    ASSERT_TRUE(loaded->first) << loaded->second;
    ASSERT_TRUE(pump([&] { return idle(P1); }));
  }
  // Side 1's profile saved, and the upload that follows finished.
  void save() {
    ASSERT_TRUE(host.profiles.save_player(P1));
    ASSERT_TRUE(pump([&] { return idle(P1); }));
  }
};

TEST_F(RemoteUploadTest, AOneGamePlayBringsTheServicesProfileAndEverySaveGoesBackUp) {
  service.remote_profiles().set("anna", archive_of("Anna", 7), 5);
  play_for_one_game();
  EXPECT_EQ(host.game.profile(P1)->dir, kAnnaCopy);
  EXPECT_EQ(songs_in(kAnnaCopy), 7);
  EXPECT_EQ(text(std::string(kAnnaFolder) + "version.txt"), "5\n");
  EXPECT_EQ(uploads.uploads(), 0);  // in step: nothing to send

  save();
  EXPECT_EQ(uploads.replaced(), std::vector<long long>{5});
  EXPECT_EQ(service.remote_profiles().profile_of("anna")->version, 6);
  EXPECT_EQ(text(std::string(kAnnaFolder) + "version.txt"), "6\n");
  EXPECT_EQ(followed(P1)->version, 6);
  EXPECT_FALSE(exists(std::string(kAnnaFolder) + "unsent.txt"));
  EXPECT_FALSE(exists(std::string(kAnnaFolder) + "pending.txt"));
  EXPECT_FALSE(exists(std::string(kAnnaFolder) + "pending.zip"));
  EXPECT_EQ(songs_in(std::string(kAnnaFolder) + "Base/"), 7);
  // The token is nowhere on disk.
  const std::string token = followed(P1)->token;
  ASSERT_FALSE(token.empty());
  for (const char* file : {"version.txt", "Profile/Editable.ini"})
    EXPECT_EQ(text(std::string(kAnnaFolder) + file).find(token), std::string::npos);
}

TEST_F(RemoteUploadTest, ANewAccountsProfileGoesUpAsTheServicesFirst) {
  play_for_one_game();
  EXPECT_EQ(uploads.replaced(), std::vector<long long>{0});
  EXPECT_EQ(service.remote_profiles().profile_of("anna")->version, 1);
  EXPECT_EQ(followed(P1)->version, 1);
}

TEST_F(RemoteUploadTest, ACopySavedOnAnotherDeviceIsMergedBeforeItGoes) {
  service.remote_profiles().set("anna", archive_of("Anna", 10), 3);
  play_for_one_game();
  // Two songs here...
  host.files.write(std::string(kAnnaCopy) + "Stats.ini", "[General]\nTotalSongsPlayed=12\n");
  // ...and meanwhile three on another device.
  service.remote_profiles().put("anna", archive_of("Elsewhere", 13));
  save();
  // Refused once, then the merge of both went.
  EXPECT_EQ(uploads.replaced(), (std::vector<long long>{3, 4}));
  EXPECT_EQ(service.remote_profiles().profile_of("anna")->version, 5);
  EXPECT_EQ(service_songs(), 15);
  EXPECT_EQ(followed(P1)->version, 5);
  // The copy in play stays as it is until its next fetch; what went up is in Synced/.
  EXPECT_EQ(songs_in(kAnnaCopy), 12);
  EXPECT_EQ(songs_in(std::string(kAnnaFolder) + "Synced/"), 15);
  EXPECT_FALSE(exists(std::string(kAnnaFolder) + "Work"));
  EXPECT_FALSE(exists(std::string(kAnnaFolder) + "unsent.txt"));
}

TEST_F(RemoteUploadTest, AnUploadThatGotNoAnswerIsSettledByTheNext) {
  service.remote_profiles().set("anna", archive_of("Anna", 4), 2);
  play_for_one_game();
  uploads.set_unanswered(true);
  save();
  // It arrived, though nobody heard: the copy keeps what it sent, to be settled.
  EXPECT_EQ(service.remote_profiles().profile_of("anna")->version, 3);
  EXPECT_TRUE(exists(std::string(kAnnaFolder) + "pending.txt"));
  EXPECT_TRUE(exists(std::string(kAnnaFolder) + "pending.zip"));
  EXPECT_TRUE(exists(std::string(kAnnaFolder) + "unsent.txt"));
  EXPECT_EQ(text(std::string(kAnnaFolder) + "version.txt"), "2\n");

  uploads.set_unanswered(false);
  host.files.write(std::string(kAnnaCopy) + "Stats.ini", "[General]\nTotalSongsPlayed=5\n");
  save();
  // The service's digest matched: no conflict, the next upload names the version it made.
  EXPECT_EQ(uploads.replaced(), (std::vector<long long>{2, 3}));
  EXPECT_EQ(service.remote_profiles().profile_of("anna")->version, 4);
  EXPECT_EQ(service_songs(), 5);
  EXPECT_FALSE(exists(std::string(kAnnaFolder) + "pending.txt"));
  EXPECT_FALSE(exists(std::string(kAnnaFolder) + "doubt.txt"));
  EXPECT_FALSE(exists(std::string(kAnnaFolder) + "unsent.txt"));
}

TEST_F(RemoteUploadTest, AnUploadThatNeverLeftKeepsNoPendingFile) {
  service.remote_profiles().set("anna", archive_of("Anna", 4), 2);
  play_for_one_game();
  // The service's address now names a port nothing listens on.
  host.prefs.set("QuorlavineServer", Value(std::string("http://127.0.0.1:1")));
  save();
  EXPECT_FALSE(exists(std::string(kAnnaFolder) + "pending.txt"));
  EXPECT_TRUE(exists(std::string(kAnnaFolder) + "unsent.txt"));
}

TEST_F(RemoteUploadTest, AnAnswerHeardAfterAFetchTookTheCopyOverLeavesItInDoubt) {
  service.remote_profiles().set("anna", archive_of("Anna", 4), 2);
  play_for_one_game();
  // The upload's answer is held back at the service until the fetch is over.
  const std::string archive = "me/remote-profile/archive";
  service.set_fault(archive, {.held = true, .method = "PUT"});
  ASSERT_TRUE(host.profiles.save_player(P1));
  ASSERT_TRUE(followed(P1)->uploading);
  ASSERT_TRUE(pump([&] { return service.held(archive) == 1; }));
  // The run's record outlives its limit on the game's clock; a fetch of the copy takes over.
  run_for(online::remote::kRunLost + 1);
  std::optional<online::remote::FetchResult> fetched;
  online::remote::Fetch(
      cx(), followed(P1)->token, "anna", followed(P1)->line, kAnnaCopy, [](const std::string&) {},
      [&](const online::remote::FetchResult& r) { fetched = r; });
  ASSERT_TRUE(pump([&] { return fetched.has_value(); }));
  service.release(archive);
  ASSERT_TRUE(pump([&] { return idle(P1); }));
  EXPECT_TRUE(exists(std::string(kAnnaFolder) + "doubt.txt"));
}

TEST_F(RemoteUploadTest, AKeptSignInMakesANewLocalProfileFromTheServicesCopy) {
  service.remote_profiles().set("anna", archive_of("Anna", 9), 4);
  sign_in_anna();
  std::optional<bool> kept;
  std::optional<std::string> id;
  sys.functions.call(
      fn::KeepProfile, P1, anna, [](const std::string&) {},
      [&](bool ok, const std::string&, const std::optional<std::string>& made,
          const std::optional<PreparedHere>&) {
        kept = ok;
        id = made;
      });
  ASSERT_TRUE(pump([&] { return kept.has_value(); }));
  ASSERT_TRUE(*kept);
  ASSERT_TRUE(id);
  EXPECT_EQ(text(std::string(kAnnaFolder) + "kept.txt"), *id + "\n");
  EXPECT_EQ(text(std::string(kAnnaFolder) + "kept-version.txt"), "4\n");
  EXPECT_EQ(songs_in("/Save/LocalProfiles/" + *id + "/"), 9);
  // The kept profile goes on from the one-game copy's standing; the copy itself goes.
  EXPECT_EQ(songs_in(std::string(kAnnaFolder) + "KeptBase/"), 9);
  EXPECT_FALSE(exists(kAnnaCopy));
  EXPECT_FALSE(exists(std::string(kAnnaFolder) + "version.txt"));
  EXPECT_EQ(online::LineOf(cx(), "/Save/LocalProfiles/" + *id)->version,
            std::string(kAnnaFolder) + "kept-version.txt");
}

TEST_F(RemoteUploadTest, QueuedSidesSignInOneAfterTheOtherAfterProfileSelection) {
  sign_in_anna();
  // Remote profiles are on for someone here: profile selection is shown, whatever the theme says.
  EXPECT_EQ(sys.branch.ask("AllowScreenSelectProfile"), "ScreenSelectProfile");
  sys.functions.call(fn::QueueRemoteSignIn, P2);
  sys.functions.call(fn::QueueRemoteSignIn, P1);
  auto& target = online::SignInTargetOf(cx());
  for (const char* side : {"P2", "P1"}) {
    EXPECT_EQ(sys.branch.ask("AfterSelectProfile"), online::kSignInScreen);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->pn, side);
    EXPECT_TRUE(target->remote);
    ASSERT_TRUE(target->back_step);
  }
  // Leaving the last one goes on with the flow.
  const std::function<std::string()> back = target->back_step;  // the screen keeps its copy
  const std::string next = back();
  EXPECT_NE(next, online::kSignInScreen);
  EXPECT_FALSE(target);
}

}  // namespace
}  // namespace qlv
