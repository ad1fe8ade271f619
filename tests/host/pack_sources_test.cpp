// The host's pack-archive client against the running local service: the archive's list, the
// newest packs and a search by name; a pack downloaded, checked and unpacked into the songs
// folder with its songs on the wheel, and found again by the next start; one download at a time
// with at most eight waiting; and every refused, broken or hostile archive kept out of the songs
// folder, writing nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "host/net/pack_sources.hpp"
#include "tests/online/service_fixture.hpp"
#include "tests/support/pack_archive.hpp"

namespace qlv::tests {
namespace {

namespace fs = std::filesystem;
using Fault = PackArchive::Fault;

// The pack with every field filled in, shared by most tests here. Its values are repeated in their
// expectations (two songs, the 9ms sync, the date, both games, the folder "Neon Nights"), so a
// change here has to be made there too.
PackArchive::Pack NeonNights() {
  return {"neon-1", "Neon Nights",     {{"City Lights", ""}, {"Afterglow", ""}}, "2026-03-01",
          "9ms",    {"dance", "pump"}, "http://127.0.0.1:1/banners/neon.png"};
}

// Runs the host's pack client against a PackArchive served by the fixture's own service. The
// feature is switched on in the constructor, which gtest runs before SetUp, so it is already on
// when the base SetUp runs. The preference then points the client at that service. Tests add their
// packs before calling ready(), because the list read there is what Install and Pack look ids up
// in.
class PackSourcesTest : public OnlineTest {
 public:
  PackSourcesTest() : archive(service) { service.set_config_feature("pack_sources", true); }
  void SetUp() override {
    OnlineTest::SetUp();
    host.prefs.set(kPackArchivePreference, Value(service.url()));
    changes =
        host.messages.subscribe(kQuorlavinePackSourcesChanged, [this](const Value&) { ++changed; });
  }
  host::HostPackSources& src() { return host.pack_sources; }
  fs::path save() const { return fs::path(host.save_dir()); }
  // Asks for the list, then pumps until its state is neither idle nor fetching. A failed list ends
  // the wait as well, so a test that cares which it was checks State afterwards.
  bool ready() {
    src().List();
    return pump([&] { return src().List().State != "fetching" && src().List().State != "idle"; });
  }
  // Pumps until no job is waiting, downloading or unpacking. A job between two tries counts as
  // waiting, so this also sits through the retries, and with no jobs at all it is true at once.
  bool idle() {
    return pump(
        [&] {
          const std::vector<ArchiveJob> jobs = src().Jobs();
          return std::none_of(jobs.begin(), jobs.end(), [](const ArchiveJob& j) {
            return j.State == "waiting" || j.State == "downloading" || j.State == "unpacking";
          });
        },
        30);
  }
  // An unknown pack and a pack without a job both give an empty string, so a comparison with a
  // state name fails plainly instead of reading an empty optional.
  std::string state_of(const std::string& id) {
    const std::optional<ArchivePack> p = src().Pack(id);
    return p && p->Job ? p->Job->State : "";
  }
  // Every file under the save folder's packs and downloads, by path.
  std::vector<std::string> pack_files() const {
    std::vector<std::string> out;
    for (const char* folder : {"PackSources", "Downloads"}) {
      // With an error code the iterator for a missing folder is simply the end, so a folder that
      // was never made counts as holding no files instead of throwing.
      std::error_code ec;
      for (const auto& e : fs::recursive_directory_iterator(save() / folder, ec))
        if (!e.is_directory()) out.push_back(fs::relative(e.path(), save()).generic_string());
    }
    // Directory iteration has no fixed order; sorting gives the list a stable one.
    std::sort(out.begin(), out.end());
    return out;
  }
  PackArchive archive;
  Subscription changes;
  int changed = 0;
};

TEST_F(PackSourcesTest, ListsTheNewestPacksAndFindsThemByName) {
  archive.add(NeonNights());
  archive.add({"old-2", "Old Favourites", {{"One", ""}}, "2019-05-05"});
  archive.add({"undated-3", "Neon Undated", {{"Two", ""}}});
  EXPECT_TRUE(src().Available());
  // Nothing is fetched until somebody asks for the list, so the first look still finds it idle.
  EXPECT_EQ(src().List().State, "idle");
  ASSERT_TRUE(ready());
  EXPECT_EQ(src().List().State, "ready");
  EXPECT_EQ(src().List().Count, 3);
  EXPECT_GT(changed, 0);

  const auto ids = [](const std::vector<ArchivePack>& packs) {
    std::vector<std::string> out;
    for (const ArchivePack& p : packs) out.push_back(p.Id);
    return out;
  };
  using Ids = std::vector<std::string>;
  // Newest first by date: 2026-03-01, then 2019-05-05, and the pack without a date after every
  // dated one. The number is a cap, so asking for 2 drops the undated pack.
  EXPECT_EQ(ids(src().Newest(10)), (Ids{"neon-1", "old-2", "undated-3"}));
  EXPECT_EQ(ids(src().Newest(2)), (Ids{"neon-1", "old-2"}));
  struct Case {
    const char* query;
    Ids found;
  };
  // Case and extra spaces don't matter: "  NEON   nights " finds "Neon Nights". Part of a word is
  // enough, as "fav" is for "Favourites". Matches keep the newest-first order, and an empty query
  // finds every pack.
  const Case cases[] = {{"neon", {"neon-1", "undated-3"}},
                        {"  NEON   nights ", {"neon-1"}},
                        {"fav", {"old-2"}},
                        {"nothing like it", {}},
                        {"", {"neon-1", "old-2", "undated-3"}}};
  for (const Case& c : cases) EXPECT_EQ(ids(src().Search(c.query, 10)), c.found) << c.query;

  const std::optional<ArchivePack> neon = src().Pack("neon-1");
  ASSERT_TRUE(neon);
  EXPECT_EQ(neon->Name, "Neon Nights");
  EXPECT_EQ(neon->Songs, 2);
  EXPECT_EQ(neon->Bytes, static_cast<std::int64_t>(archive.archive("neon-1").size()));
  EXPECT_EQ(neon->Sync, "9ms");
  EXPECT_EQ(neon->Date, "2026-03-01");
  EXPECT_EQ(neon->Games, (Ids{"dance", "pump"}));
  EXPECT_EQ(neon->Banner, "http://127.0.0.1:1/banners/neon.png");
  // Here and Job stay unset until the pack is asked for; listing it starts nothing.
  EXPECT_FALSE(neon->Here);
  EXPECT_FALSE(neon->Job);
  EXPECT_FALSE(src().Pack("nope"));

  // The archive away: the list says so, and keeps what it read before.
  service.set_fault("archive/packs", {.raw_body = "down for the night", .status = 503});
  src().Refresh();
  EXPECT_TRUE(pump([&] { return src().List().State == "failed"; }));
  EXPECT_EQ(src().List().Count, 3);
  service.clear_faults();
  src().Refresh();
  EXPECT_TRUE(pump([&] { return src().List().State == "ready"; }));
}

TEST_F(PackSourcesTest, InstallsAPackIntoTheSongsFolderAndOntoTheWheel) {
  archive.add(NeonNights());
  // The colon in the name is deliberate: it can't stay in the folder name, so the songs are
  // expected under "Wrapped_ Up" while the pack keeps its own name.
  PackArchive::Pack wrapped{"wrap-2", "Wrapped: Up", {{"Inside", ""}}, "2026-01-01"};
  wrapped.wrapped = true;
  archive.add(wrapped);
  ASSERT_TRUE(ready());
  const ArchiveInstall answer = src().Install("neon-1");
  EXPECT_TRUE(answer.ok) << answer.why;
  ASSERT_EQ(src().Jobs().size(), 1u);
  // Install starts the job before it returns: no frame has been pumped yet and the state is
  // already downloading. That is why a second request for the same pack is answered Busy, while
  // another pack is accepted and queued.
  EXPECT_EQ(src().Jobs()[0].State, "downloading");
  EXPECT_EQ(src().Jobs()[0].Name, "Neon Nights");
  EXPECT_EQ(src().Install("neon-1").why, "Busy");
  ASSERT_TRUE(src().Install("wrap-2").ok);
  ASSERT_TRUE(idle());

  ASSERT_EQ(src().Jobs().size(), 2u);
  const ArchiveJob job = src().Jobs()[0];
  EXPECT_EQ(job.State, "installed") << job.Message;
  EXPECT_EQ(job.Songs, 2);
  const std::optional<ArchivePack> neon = src().Pack("neon-1");
  ASSERT_TRUE(neon);
  EXPECT_TRUE(neon->Here);
  EXPECT_EQ(neon->Folder, "/Songs/Neon Nights");
  EXPECT_TRUE(host.songs.find("Neon Nights/City Lights"));
  EXPECT_TRUE(host.songs.find("Neon Nights/Afterglow"));
  EXPECT_TRUE(fs::exists(save() / "PackSources" / "Neon Nights" / "Afterglow" / "song.ini"));
  // A pack whose songs stand in one folder of the archive has them all the same.
  EXPECT_EQ(src().Jobs()[1].State, "installed") << src().Jobs()[1].Message;
  EXPECT_EQ(src().Pack("wrap-2")->Folder, "/Songs/Wrapped_ Up");
  EXPECT_TRUE(host.songs.find("Wrapped_ Up/Inside"));
  // Once installed, the answer changes from Busy to Here: the finished job no longer blocks the
  // pack, its folder does.
  EXPECT_EQ(src().Install("neon-1").why, "Here");
  // Nothing is left in the downloads.
  EXPECT_TRUE(pump([&] {
    const std::vector<std::string> files = pack_files();
    return std::none_of(files.begin(), files.end(),
                        [](const std::string& f) { return f.starts_with("Downloads/"); });
  }));

  // The next start mounts them again before the songs are read.
  host.files.unmount("/Songs/Neon Nights");
  // A second client over the same host services plays the next start. It has no jobs of its own,
  // so it must find the packs from what the first one left in the save folder. Neon Nights was
  // unmounted just above, so its song.ini can be seen again only if start() mounts it.
  host::HostPackSources next{
      {host.http, host.files, host.songs, host.messages, host.quorlavine, host.prefs, host.log}};
  next.start();
  EXPECT_TRUE(host.files.exists("/Songs/Neon Nights/City Lights/song.ini"));
  EXPECT_TRUE(host.files.exists("/Songs/Wrapped_ Up/Inside/song.ini"));

  // Its page on the archive's website.
  src().OpenPage("neon-1");
  // This is no listed pack's id, so no page opens for it and the expected list below holds one
  // address.
  src().OpenPage("../elsewhere");
  EXPECT_EQ(host.opened_pages(), std::vector<std::string>{service.url() + "/packs/neon-1"});
}

TEST_F(PackSourcesTest, RunsOneDownloadAtATimeWithEightWaiting) {
  for (int i = 1; i <= 10; ++i) {
    const std::string id = "pack-" + std::to_string(i);
    archive.add({id, "Pack " + std::to_string(i), {{"Song", ""}}});
    // Slow keeps the downloads under way while the states below are checked; a quick one could
    // finish and move the queue on.
    archive.set_fault(id, Fault::Slow);
  }
  ASSERT_TRUE(ready());
  // Nine fit: pack-1 downloads at once and pack-2 to pack-9 fill the eight waiting places, so the
  // tenth is refused as Full.
  for (int i = 1; i <= 9; ++i) EXPECT_TRUE(src().Install("pack-" + std::to_string(i)).ok) << i;
  EXPECT_EQ(src().Install("pack-10").why, "Full");
  // The id is checked before the room: with the queue still full, an unknown pack is answered
  // Unknown, not Full.
  EXPECT_EQ(src().Install("unknown").why, "Unknown");
  EXPECT_EQ(state_of("pack-1"), "downloading");
  EXPECT_EQ(state_of("pack-2"), "waiting");

  // A waiting job stopped makes room; the stopped pack can be asked for again.
  src().Stop("pack-9");
  EXPECT_EQ(state_of("pack-9"), "stopped");
  // Waiting are now pack-2 to pack-8 and pack-10, eight again.
  EXPECT_TRUE(src().Install("pack-10").ok);
  // Stopped while it downloads, the next one starts.
  src().Stop("pack-1");
  EXPECT_EQ(state_of("pack-1"), "stopped");
  EXPECT_EQ(state_of("pack-2"), "downloading");
  // Stopping pack-1 moved pack-2 from waiting to downloading, which left seven waiting and so one
  // free place. The renewed job joins at the back of the list instead of taking its old position.
  EXPECT_TRUE(src().Install("pack-1").ok);
  EXPECT_EQ(src().Jobs().back().Id, "pack-1");

  int most_at_once = 0;
  ASSERT_TRUE(pump(
      [&] {
        // Counted afresh on each pass of the pump, so the maximum covers the whole run and not
        // just its end.
        int under_way = 0;
        const std::vector<ArchiveJob> jobs = src().Jobs();
        for (const ArchiveJob& j : jobs)
          if (j.State == "downloading" || j.State == "unpacking") ++under_way;
        most_at_once = std::max(most_at_once, under_way);
        // A failed job matches neither state, so it would keep this wait from succeeding and fail
        // the test.
        return std::all_of(jobs.begin(), jobs.end(), [](const ArchiveJob& j) {
          return j.State == "installed" || j.State == "stopped";
        });
      },
      60));
  EXPECT_EQ(most_at_once, 1);
  EXPECT_EQ(state_of("pack-9"), "stopped");
  EXPECT_FALSE(host.files.exists("/Songs/Pack 9"));
  EXPECT_TRUE(host.songs.find("Pack 1/Song"));
  EXPECT_TRUE(host.songs.find("Pack 10/Song"));
}

TEST_F(PackSourcesTest, EveryRefusedBrokenOrHostileArchiveIsKeptOutOfTheSongs) {
  struct Case {
    const char* name;
    Fault fault;
    const char* message;
    int downloads;  // a bad download tries again; a refused or hostile archive does not
  };
  // The first try and then each retry, as the number of times the archive is asked for the file.
  const int again = 1 + host::HostPackSources::kRetries;
  const Case cases[] = {
      {"climbing out", Fault::Climbs, "Its archive points outside its folder", 1},
      {"an absolute name", Fault::Absolute, "Its archive points outside its folder", 1},
      {"a link", Fault::Link, "Its archive points outside its folder", 1},
      {"no archive at all", Fault::Broken, "Its archive is damaged", 1},
      {"no songs", Fault::NoSongs, "It holds no songs", 1},
      {"refused", Fault::Refused, "The archive answered 403", 1},
      {"wrong bytes", Fault::Wrong, "It didn't match its checksum", again},
      {"cut short", Fault::Cut, "The download failed", again},
  };
  archive.add(NeonNights());
  ASSERT_TRUE(ready());
  // Taken before any install, so each case can show that the mounted songs folders are exactly as
  // they were.
  const std::vector<std::string> songs_before = host.files.list("/Songs");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    archive.set_fault("neon-1", c.fault);
    src().Refresh();  // the list names the digest of what is served now
    ASSERT_TRUE(pump([&] { return src().List().State == "ready"; }));
    // The archive's count runs on through all the cases, so each case compares the difference from
    // here.
    const int asked = archive.asked("neon-1");
    ASSERT_TRUE(src().Install("neon-1").ok);
    if (c.downloads > 1) {
      // No other job is queued, so waiting here means the pause before a retry. During it the job
      // already carries the message of the try that failed, and the seconds left to wait.
      EXPECT_TRUE(pump([&] { return state_of("neon-1") == "waiting"; }));
      EXPECT_EQ(src().Pack("neon-1")->Job->Message, c.message);
      EXPECT_GT(src().Pack("neon-1")->Job->WaitSeconds, 0);
    }
    ASSERT_TRUE(idle());
    // The failed job stays on the pack for its message to be read, yet does not stop the next case
    // from installing the same pack.
    const ArchiveJob job = *src().Pack("neon-1")->Job;
    EXPECT_EQ(job.State, "failed");
    EXPECT_EQ(job.Message, c.message);
    EXPECT_EQ(archive.asked("neon-1") - asked, c.downloads);
    EXPECT_FALSE(src().Pack("neon-1")->Here);
    EXPECT_EQ(host.files.list("/Songs"), songs_before);
    EXPECT_FALSE(host.songs.find("Neon Nights/City Lights"));
    // Nothing is written, beside the pack's folder or outside it (a failed transfer's own partial
    // file may take a frame or two to go).
    EXPECT_TRUE(pump([&] { return pack_files().empty(); }, 5));
    // The save folder itself and the temporary folder lie outside what pack_files() reads, so they
    // are looked at separately.
    EXPECT_FALSE(fs::exists(save() / "escaped.txt"));
    EXPECT_FALSE(fs::exists(save() / "PackSources" / "escaped.txt"));
    EXPECT_FALSE(fs::exists("/tmp/qlv-archive-escaped.txt"));
  }
  // Once the archive is sound, the failed pack installs.
  archive.set_fault("neon-1", Fault::None);
  src().Refresh();
  ASSERT_TRUE(pump([&] { return src().List().State == "ready"; }));
  ASSERT_TRUE(src().Install("neon-1").ok);
  ASSERT_TRUE(idle());
  EXPECT_EQ(state_of("neon-1"), "installed");
}

TEST_F(PackSourcesTest, IsOffWithoutTheFeature) {
  archive.add(NeonNights());
  ASSERT_TRUE(ready());
  service.set_config_feature("pack_sources", false);
  // Turning the feature off at the service is not enough by itself: the host has to read the
  // configuration again before Available() changes.
  host.quorlavine.RefreshConfig();
  ASSERT_TRUE(pump([&] { return !src().Available(); }));
  // The list was read while the feature was on, so the pack is known; the refusal comes from the
  // feature and leaves no job behind.
  EXPECT_EQ(src().Install("neon-1").why, "Off");
  EXPECT_TRUE(src().Jobs().empty());
}

// ReadList is static and takes the answer's text, so these cases need neither a service nor a
// host.
TEST(PackSourcesList, MalformedPacksAreLeftOut) {
  const std::string digest(64, 'a');
  const auto body = [](const std::string& pack) {
    return R"({"success":true,"data":{"packs":[)" + pack + "]}}";
  };
  // Fills in a valid name, song count, size and digest, so that the fields passed in, here the id,
  // are all that decides the case.
  const auto pack = [&digest](const std::string& fields) {
    return R"({"name":"A","songs":1,"bytes":10,"sha256":")" + digest + R"(",)" + fields + "}";
  };
  struct Case {
    const char* name;
    std::string pack;
    bool kept;
  };
  // A numeric id is accepted as well as a text one. The size 4294967296 is 2 to the 32nd, and the
  // digest must be in lower case even though its length is right.
  const Case cases[] = {
      {"a plain pack", pack(R"("id":"a-1")"), true},
      {"a number for its id", pack(R"("id":17)"), true},
      {"an id that climbs", pack(R"("id":"../a")"), false},
      {"an id with a slash", pack(R"("id":"a/b")"), false},
      {"no id", pack(R"("x":1)"), false},
      {"a size below zero",
       R"({"id":"a","name":"A","songs":1,"bytes":-1,"sha256":")" + digest + R"("})", false},
      {"a size beyond the cap",
       R"({"id":"a","name":"A","songs":1,"bytes":4294967296,"sha256":")" + digest + R"("})", false},
      {"a digest in capitals",
       R"({"id":"a","name":"A","songs":1,"bytes":1,"sha256":")" + std::string(64, 'A') + R"("})",
       false},
      {"no name", R"({"id":"a","songs":1,"bytes":1,"sha256":")" + digest + R"("})", false},
  };
  for (const Case& c : cases) {
    std::string why;
    const auto packs = host::HostPackSources::ReadList(body(c.pack), &why);
    EXPECT_EQ(packs.size(), c.kept ? 1u : 0u) << c.name;
    // Leaving out a bad pack is not an error of the list: the reason stays empty and the other
    // packs would still be shown.
    EXPECT_EQ(why, "") << c.name;
  }
  std::string why;
  const auto packs = host::HostPackSources::ReadList(
      body(pack(R"("id":"a","banner":"file:///etc/passwd","sync":"","games":["dance",3,""])")),
      &why);
  // Faulty optional fields don't cost the pack its place: a banner that is a file address is
  // dropped, an empty sync reads "n/a", and of the games the number and the empty text are left
  // out.
  ASSERT_EQ(packs.size(), 1u);
  EXPECT_FALSE(packs[0].pack.Banner);
  EXPECT_EQ(packs[0].pack.Sync, "n/a");
  EXPECT_EQ(packs[0].pack.Games, std::vector<std::string>{"dance"});
  EXPECT_TRUE(host::HostPackSources::ReadList(R"({"success":true,"data":{}})", &why).empty());
  // An answer without a packs member is a fault of the whole list, so here a reason is given.
  EXPECT_NE(why, "");
}

TEST(PackSourcesFolders, APackNameBecomesAPlainFolderName) {
  struct Case {
    const char* name;
    const char* folder;
  };
  // Separators become underscores and dots at the ends are dropped: "../../etc" turns into
  // ".._.._etc" and then "_.._etc". A name with nothing left becomes "Pack".
  const Case cases[] = {
      {"Neon Nights", "Neon Nights"}, {"../../etc", "_.._etc"}, {"a/b\\c", "a_b_c"},
      {"...hidden", "hidden"},        {"  ", "Pack"},           {"Trailing dot.", "Trailing dot"}};
  for (const Case& c : cases) EXPECT_EQ(host::HostPackSources::FolderName(c.name), c.folder);
  // Long names are cut: 100 characters come out as 64.
  EXPECT_EQ(host::HostPackSources::FolderName(std::string(100, 'x')).size(), 64u);
}

}  // namespace
}  // namespace qlv::tests
