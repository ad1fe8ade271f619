// The host's play-link service against the running local service: what a link names and the
// state or refusal it comes to, who plays (and the profile that played last), a download and
// each hostile archive.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "host/net/play_links.hpp"
#include "host/songs/zip_archive.hpp"
#include "players/offline_client.hpp"
#include "tests/online/service_fixture.hpp"

namespace qlv {
namespace {

constexpr const char* kSong = "Quorlavine Demo/Night Drive";

struct LinkService : tests::OnlineTest {
  using Link = tests::LocalService::PlayLink;
  // A link to the demo song: as the device has it, or (own false) as an archive to download.
  Link link(const std::string& id, bool own = true) {
    const Song* song = host.songs.find(kSong);
    EXPECT_NE(song, nullptr);
    Link l;
    l.id = id;
    l.title = song->title;
    l.artist = song->artist;
    l.pack = song->group;
    l.folder = own ? "Night Drive" : id;
    if (!own) l.archive = host::WriteZip(song_files());
    return l;
  }
  std::vector<host::ZipWriteEntry> song_files() {
    return host::FolderEntries(*host.files.real_path(std::string("/Songs/") + kSong));
  }
  const PlayLinkState& st() {
    state_ = host.playlinks.GetState();
    return state_;
  }
  std::string state() {
    const PlayLinkState& s = st();
    return s.Refusal.empty() ? s.State : s.State + ":" + s.Refusal;
  }
  // Opens the link and waits for the service to come to rest.
  std::string follow(const std::string& id, const std::string& query = "") {
    host.playlinks.open("http://127.0.0.1/s/" + id + query);
    EXPECT_TRUE(pump([&] { return state() != "asking" && state() != "loading"; }));
    return state();
  }
  bool downloaded(const std::string& id) {
    return host.files.exists(std::string("/Songs/") + host::HostPlayLinks::kSongsGroup + "/" + id);
  }
  PlayLinkState state_;
};

TEST_F(LinkService, WhatALinkNamesAndWhatComesOfIt) {
  const struct {
    const char* name;
    std::function<void(Link&)> shape;
    const char* want;
  } cases[] = {
      {"a song here, nobody in: who plays", [](Link&) {}, "who"},
      {"another game's chart", [](Link& l) { l.game = "pump"; }, "refused:other_game"},
      {"a newer game", [](Link& l) { l.min_version = "999.0.0"; }, "refused:update_game"},
      {"players only", [](Link& l) { l.players_only = true; }, "refused:sign_in_needed"},
      {"a folder that climbs out", [](Link& l) { l.folder = "../Elsewhere"; }, "refused:trouble"},
      {"a song to fetch, nobody in: who plays", [&](Link& l) { l = link(l.id, false); }, "who"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Link l = link("link" + std::to_string(++n));
    c.shape(l);
    service.add_play_link(l);
    EXPECT_EQ(follow(l.id), c.want);
    host.playlinks.Cancel();
    EXPECT_EQ(state(), "idle");
  }
  EXPECT_EQ(follow("no-such-link"), "refused:song_unavailable_guest");
  service.set_fault("play/links/odd", {.raw_body = "not an envelope"});
  EXPECT_EQ(follow("odd"), "refused:trouble");
}

TEST_F(LinkService, AGuestPlaysASongHereAndAFetchedSongArrivesWhole) {
  service.add_play_link(link("here"));
  ASSERT_EQ(follow("here"), "who");
  host.playlinks.PlayAsGuest();
  EXPECT_EQ(state(), "ready");
  EXPECT_TRUE(st().Own);
  ASSERT_NE(host.playlinks.GetSong(), nullptr);
  EXPECT_EQ(host.playlinks.GetSong()->title, "Night Drive");
  host.playlinks.Cancel();

  service.add_play_link(link("fetched", false));
  ASSERT_EQ(follow("fetched"), "who");
  host.playlinks.PlayAsGuest();  // who plays is answered before the download is asked
  ASSERT_EQ(state(), "confirm");
  EXPECT_GT(st().AskBytes, 0);
  host.playlinks.Download();
  ASSERT_TRUE(pump([&] { return state() != "loading" && state() != "confirm"; }));
  EXPECT_EQ(state(), "ready");
  EXPECT_FALSE(st().Own);
  EXPECT_TRUE(downloaded("fetched"));
  ASSERT_NE(host.playlinks.GetSteps(), nullptr);
}

TEST_F(LinkService, AHostileArchiveLeavesNothingOfItsSong) {
  const struct {
    const char* name;
    host::ZipWriteEntry entry;
  } cases[] = {
      {"absolute", {"/tmp/song.ini", "x", false, false}},
      {"climbs", {"../../escape.txt", "x", false, false}},
      {"link", {"music.ogg", "/etc/passwd", true, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Link l = link(std::string("hostile-") + c.name, false);
    std::vector<host::ZipWriteEntry> entries = song_files();
    entries.push_back(c.entry);
    l.archive = host::WriteZip(entries);
    service.add_play_link(l);
    ASSERT_EQ(follow(l.id), "who");
    host.playlinks.PlayAsGuest();
    ASSERT_EQ(state(), "confirm");
    host.playlinks.Download();
    ASSERT_TRUE(pump([&] { return state() != "loading" && state() != "confirm"; }));
    EXPECT_EQ(state(), "refused:file_failed");
    EXPECT_FALSE(downloaded(l.id));
    host.playlinks.Cancel();
  }
  host.playlinks.set_size_limit(16);
  service.add_play_link(link("large", false));
  ASSERT_EQ(follow("large"), "who");
  host.playlinks.PlayAsGuest();
  host.playlinks.Download();
  ASSERT_TRUE(pump([&] { return state() != "loading" && state() != "confirm"; }));
  EXPECT_EQ(state(), "refused:no_room");
  EXPECT_FALSE(downloaded("large"));
}

// While it stands, no file of this process grows past `bytes`: a write beyond fails as it would
// on a full disk.
struct FilesNoLargerThan {
  explicit FilesNoLargerThan(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &before_);
    signal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit room = before_;
    room.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &room);
  }
  ~FilesNoLargerThan() {
    ::setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, signal_);
  }
  rlimit before_{};
  void (*signal_)(int) = nullptr;
};

// The disk fills as the song is written in (its archive still fits): the song is refused for want
// of room and named in the log, and nothing of it is left for the library.
TEST_F(LinkService, ASongThatCannotBeWrittenWholeIsRefused) {
  constexpr rlim_t kRoom = 600;
  Link l = link("full", false);
  const std::string song =
      "[Song]\nTitle=Full\nMusicLength=30\nBPMs=0=120\n\n[Chart Hard]\nStepsType=dance-single\n"
      "Meter=9\nNotes=1000 0100 0010 0001;\n";
  // Each file small enough to wait whole in a writer's buffer for its close.
  l.archive = host::WriteZip(
      {{"song.ini", song, false, true}, {"notes.txt", std::string(kRoom + 400, 'n'), false, true}});
  ASSERT_LT(l.archive.size(), kRoom);
  service.add_play_link(l);
  ASSERT_EQ(follow(l.id), "who");
  host.playlinks.PlayAsGuest();
  ASSERT_EQ(state(), "confirm");
  {
    const FilesNoLargerThan room(kRoom);
    host.playlinks.Download();
    ASSERT_TRUE(pump([&] { return state() != "loading" && state() != "confirm"; }));
  }
  EXPECT_EQ(state(), "refused:no_room");
  EXPECT_FALSE(downloaded(l.id));
  EXPECT_TRUE(host.log.contains(host::LogLevel::Warn, "Play link: the song could not be written"));
  for (const std::string& name :
       host.files.list(std::string("/Songs/") + host::HostPlayLinks::kSongsGroup))
    EXPECT_FALSE(name.starts_with('.')) << name;
}

// Two local profiles keep sign-ins: the card asks which plays until one has played; from then on
// that one plays without asking.
TEST_F(LinkService, OfSeveralSignedInProfilesTheOneThatPlayedLastPlays) {
  std::vector<std::string> ids;
  for (const char* name : {"anna", "bo"}) {
    const auto profile = host.profiles.create(name);
    ASSERT_TRUE(profile);
    ids.push_back(profile->id);
    host.quorlavine.StartProfileLink(profile->id);
    ASSERT_TRUE(pump([&] { return service.pending_codes().size() == 1; }));
    ASSERT_TRUE(service.approve(service.pending_codes()[0], name));
    ASSERT_TRUE(pump([&] {
      for (const AccountState& p : Quorlavine(sys).GetProfiles())
        if (p.Id == profile->id) return p.SignedIn();
      return false;
    }));
  }
  service.add_play_link(link("here"));
  ASSERT_EQ(follow("here"), "who");
  ASSERT_EQ(st().Profiles.size(), 2u);
  host.playlinks.ChooseProfile(ids[1]);
  EXPECT_EQ(state(), "ready");
  host.playlinks.Started();
  host.playlinks.Finished();
  EXPECT_EQ(host.files.read(host::HostPlayLinks::kLastPlayerFile), ids[1] + "\n");

  EXPECT_EQ(follow("here"), "ready");
  ASSERT_TRUE(st().Who);
  EXPECT_EQ(st().Who->Kind, "profile");
  EXPECT_EQ(st().Who->ProfileId, ids[1]);
  host.playlinks.Started();
  host.playlinks.Finished();

  // A file larger than an ID and its line end can be names nobody, is reported, and is left as
  // it is by the next play.
  const std::string large =
      ids[0] + "\n" + std::string(host::HostPlayLinks::kLastPlayerLimit - ids[0].size(), ' ');
  ASSERT_TRUE(host.files.write(host::HostPlayLinks::kLastPlayerFile, large));
  EXPECT_EQ(follow("here"), "who");
  EXPECT_TRUE(host.log.contains(host::LogLevel::Error, "PlayLinkLast.txt is larger than 4 KiB"));
  host.playlinks.ChooseProfile(ids[1]);
  host.playlinks.Started();
  host.playlinks.Finished();
  EXPECT_EQ(host.files.read(host::HostPlayLinks::kLastPlayerFile), large);
}

}  // namespace
}  // namespace qlv
