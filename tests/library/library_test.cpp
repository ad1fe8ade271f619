// The library model: pack states and the download mode through the native service (and their
// neutral answers without it), the downloads line's record and where the line shows, sizes and
// game names in words, and a file fetched with its checksum against the running local service.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <openssl/evp.h>
#include <nlohmann/json.hpp>

#include "library/banners.hpp"
#include "library/context.hpp"
#include "library/downloads_line.hpp"
#include "library/fetch.hpp"
#include "library/model.hpp"
#include "library/remote_songs.hpp"
#include "platform/library.hpp"
#include "platform/plain_path.hpp"
#include "platform/songs.hpp"
#include "scene/frame.hpp"
#include "scene/text.hpp"
#include "tests/network_wait.hpp"
#include "tests/screen_harness.hpp"
#include "tests/support/local_service.hpp"

namespace qlv::tests {
namespace {

namespace fs = std::filesystem;

// The native library service as a test sets it.
struct FakeLibrary : LibraryService {
  // Keyed by pack id. An id left out makes OnDevice answer nullopt, while an id mapped to "" makes
  // it answer an empty string, so a test can set up "unknown" and "known but blank" separately.
  std::map<std::int64_t, std::string> states;
  std::map<std::int64_t, bool> whole;
  std::string mode = "on_play";
  LibraryState state;
  std::string status;
  // The ids in the order OnDevice was asked for them, so back() is the id that really reached the
  // service after parsing.
  std::vector<std::int64_t> asked;
  int syncs = 0, stops = 0;

  std::optional<std::string> OnDevice(std::int64_t id) const override {
    // The interface makes this read const, yet the call has to be recorded. The cast is legal
    // because the fixture holds the fake as a plain member, not a const one.
    const_cast<FakeLibrary*>(this)->asked.push_back(id);
    const auto it = states.find(id);
    return it == states.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  std::string GetDownloads() const override { return mode; }
  void SetDownloads(const std::string& m) override { mode = m; }
  // Writes the state that OnDevice reads back. A pack switched on becomes "coming" rather than
  // "here", and one switched off stays in the map as "listed".
  void SetInstalled(std::int64_t id, bool on) override { states[id] = on ? "coming" : "listed"; }
  // contains comes first because at throws for a missing key. A pack nobody marked is therefore
  // not whole.
  bool IsWhole(std::int64_t id) const override { return whole.contains(id) && whole.at(id); }
  void SetWhole(std::int64_t id, bool w) override { whole[id] = w; }
  void Sync() override { ++syncs; }
  void Stop() override { ++stops; }
  LibraryState GetState() const override { return state; }
  std::string GetStatusText() const override { return status; }
  LibraryDownload GetDownload() const override { return {}; }
  void CancelDownload() override {}
  void RetryDownload() override {}
};

TEST(LibraryWords, SizesGameNamesAndPackIds) {
  const struct {
    std::optional<double> bytes;
    const char* text;
  } sizes[] = {{std::nullopt, "0 B"},
               {0, "0 B"},
               {1023, "1023 B"},
               {1024, "1.0 KB"},
               {1536, "1.5 KB"},
               {1048576, "1.0 MB"},
               {1099511627776.0, "1024.0 GB"},
               {5.0 * 1099511627776.0, "5120.0 GB"}};
  // Each unit is 1024 of the one below, so 1536 gives 1.5 KB. Plain bytes carry no decimal, no
  // size reads as zero, and GB is the largest unit: 5 * 1024^4 bytes stays 5120.0 GB.
  for (const auto& c : sizes) EXPECT_EQ(library::FormatBytes(c.bytes), c.text) << c.text;
  EXPECT_EQ(library::GameName("dance"), "Dance");
  EXPECT_EQ(library::GameName("pump"), "Pump");
  EXPECT_EQ(library::GameName("vpx"), "VPX");
  EXPECT_EQ(library::GameName("techno"), "Techno");
  EXPECT_EQ(library::GameName(""), "");
  EXPECT_EQ(library::FormatGames({"dance", "vpx"}), "Dance, VPX");
  EXPECT_EQ(library::FormatGames({}), "");
  // Zero stands for "no pack id". The whole text has to be a number, so "12abc" gives 0 and not
  // 12, while a numeric 7.0 is taken as 7.
  EXPECT_EQ(library::PackIdOf(Value("12")), 12);
  EXPECT_EQ(library::PackIdOf(Value("abc")), 0);
  EXPECT_EQ(library::PackIdOf(Value("12abc")), 0);
  EXPECT_EQ(library::PackIdOf(Value(7.0)), 7);
  EXPECT_EQ(library::PackIdOf(Value()), 0);
}

TEST(LibraryWords, WhatAnItemMayNameAndWhere) {
  // A digest is exactly 64 lowercase hex digits. The refusals change one thing at a time: the
  // case, the length (63) and the letter (g is past f).
  EXPECT_TRUE(Sha256Digest(std::string(64, 'a')));
  EXPECT_FALSE(Sha256Digest(std::string(64, 'A')));
  EXPECT_FALSE(Sha256Digest(std::string(63, 'a')));
  EXPECT_FALSE(Sha256Digest(std::string(64, 'g')));
  // Two dots inside a name are harmless; "a..b.ogg" passes because no whole path segment is "..".
  for (const char* good : {"music.ogg", "sub/music.ogg", "a..b.ogg"})
    EXPECT_TRUE(PlainPath(good)) << good;
  // Refused are empty paths and segments, a leading or trailing slash, "." and ".." segments,
  // backslashes, control characters, and names that begin with a dot. The last rule also covers a
  // name shaped like ".abc-1.download".
  for (const char* bad : {"", "/music.ogg", "../music.ogg", "sub/../../x", "./x", "a//b", "a/",
                          "a\\..\\b", "..", ".hidden", "sub/.abc-1.download", "a\tb"})
    EXPECT_FALSE(PlainPath(bad)) << bad;
}

// A base of its own so that it can be listed before ScreenTest. Bases are built in the order
// listed and destroyed in reverse, so the fake exists before the screen host gets its address and
// outlives that host.
struct FakeLibraryHolder {
  FakeLibrary fake;
};

class LibraryModelTest : public FakeLibraryHolder, public ScreenTest {
 public:
  explicit LibraryModelTest(bool with_service = true)
      : ScreenTest({.services = [this, with_service](ServiceSwaps& s) {
          // When with_service is false the swap is left alone, which is how the derived fixture
          // below runs the same model with no library service.
          if (with_service) s.library = &fake;
        }}) {}
  const library::LibraryContext& cx() { return sys.context<library::LibraryContext>(); }
};

class LibraryWithoutServiceTest : public LibraryModelTest {
 public:
  LibraryWithoutServiceTest() : LibraryModelTest(false) {}
};

TEST_F(LibraryModelTest, PackStatesModeAndWholeFlagsGoThroughTheService) {
  // Pack 15 has an empty state and pack 99, asked for further down, has none. Both have to come
  // out as "not on this device".
  fake.states = {{12, "here"}, {13, "coming"}, {14, "listed"}, {15, ""}};
  EXPECT_EQ(library::OnDevice(cx(), library::PackIdOf(Value("12"))), "here");
  EXPECT_EQ(fake.asked.back(), 12);
  // "abc" parses to id 0, and 0 is still passed on to the service. The answer is nullopt because
  // the map holds no pack 0, not because the model stopped the call.
  EXPECT_EQ(library::OnDevice(cx(), library::PackIdOf(Value("abc"))), std::nullopt);
  EXPECT_EQ(fake.asked.back(), 0);
  EXPECT_EQ(library::OnDevice(cx(), 15), std::nullopt);  // an empty answer is none
  // Both "here" and "coming" count as installed, so a pack still on its way is treated as one the
  // player has. "listed" and an unknown id do not count.
  EXPECT_TRUE(library::Installed(cx(), 12));
  EXPECT_TRUE(library::Installed(cx(), 13));
  EXPECT_FALSE(library::Installed(cx(), 14));
  EXPECT_FALSE(library::Installed(cx(), 99));

  // Pack 20 starts out unknown. Install reaches SetInstalled(20, true) and reads back "coming";
  // Remove sends false and leaves it "listed" rather than gone.
  library::Install(cx(), 20);
  EXPECT_EQ(library::OnDevice(cx(), 20), "coming");
  library::Remove(cx(), 20);
  EXPECT_EQ(library::OnDevice(cx(), 20), "listed");

  // A pack is lazy while the mode is "on_play" and it is not marked whole. Pack 12 stops being
  // lazy through its own flag; pack 13, which has no flag, stops through the mode "all".
  EXPECT_TRUE(library::Lazy(cx(), 12));
  library::SetWhole(cx(), 12, true);
  EXPECT_FALSE(library::Lazy(cx(), 12));
  library::SetDownloads(cx(), "all");
  EXPECT_EQ(library::Downloads(cx()), "all");
  EXPECT_FALSE(library::Lazy(cx(), 13));
  // An empty mode from the service falls back to "on_play", the same answer the model gives with
  // no service at all.
  fake.mode = "";
  EXPECT_EQ(library::Downloads(cx()), "on_play");

  library::Start(cx());
  library::Stop(cx());
  EXPECT_EQ(fake.syncs, 1);
  EXPECT_EQ(fake.stops, 1);
}

TEST_F(LibraryModelTest, TheDownloadsLineRecord) {
  // The line's text is the status text if there is one, else the state's first text, else its
  // second. The last flag is set in the second case alone: a first text while nothing runs. The
  // same "x" during a run, in the third case, is shown without the flag.
  const struct {
    std::string status;
    LibraryState state;
    library::DownloadsLine line;
  } cases[] = {
      {"", {false, "", ""}, {false, std::nullopt, false}},
      {"", {false, "x", ""}, {false, "x", true}},
      {"", {true, "x", ""}, {true, "x", false}},
      {"", {false, "", "All here"}, {false, "All here", false}},
      {"Bringing 3 songs", {true, "x", "y"}, {true, "Bringing 3 songs", false}},
  };
  for (const auto& c : cases) {
    fake.status = c.status;
    fake.state = c.state;
    EXPECT_EQ(library::GetState(cx()), c.line) << c.status << "|" << c.state.Problem;
  }
  // An empty status text becomes nullopt, so callers can test for "nothing to say" without
  // comparing strings.
  fake.status = "";
  EXPECT_EQ(library::StatusText(cx()), std::nullopt);
  fake.status = "Bringing Night Drive";
  EXPECT_EQ(library::StatusText(cx()), "Bringing Night Drive");
}

TEST_F(LibraryWithoutServiceTest, EveryReadIsNeutralAndEveryWriteDoesNothing) {
  EXPECT_EQ(library::OnDevice(cx(), 12), std::nullopt);
  EXPECT_FALSE(library::Installed(cx(), 12));
  EXPECT_EQ(library::Downloads(cx()), "on_play");
  EXPECT_TRUE(library::Lazy(cx(), 12));
  EXPECT_FALSE(library::IsWhole(cx(), 12));
  // The writes have nowhere to go and must simply return. The two reads after them show that the
  // state is still the default one.
  library::Install(cx(), 12);
  library::SetDownloads(cx(), "all");
  library::Start(cx());
  EXPECT_EQ(library::GetState(cx()), library::DownloadsLine{});
  EXPECT_EQ(library::StatusText(cx()), std::nullopt);
  EXPECT_FALSE(library::Open(cx()));
}

TEST(DownloadsLineScreens, TheScreensThatHideIt) {
  // Screens are told apart by name. An empty name, as in the second list, does not hide the line.
  for (const char* hidden :
       {"ScreenGameplay", "ScreenGameplayShared", "ScreenEdit", "ScreenEditMenu",
        "ScreenQuorlavineLibrary", "ScreenInit", "ScreenLogo"})
    EXPECT_TRUE(library::HidesDownloadsLine(hidden)) << hidden;
  for (const char* shown : {"", "ScreenSelectMusic", "ScreenEvaluationStage", "ScreenTitleMenu"})
    EXPECT_FALSE(library::HidesDownloadsLine(shown)) << shown;
}

TEST_F(LibraryModelTest, TheLineShowsWhatDownloadsAndFollowsTheScreens) {
  // Looks the line up again on each call, so a pointer from before a screen change is not reused.
  // It gives null if the line is not there, which is why the test asserts on it before reading its
  // state.
  const auto line = [&]() { return find_or_null("QuorlavineDownloads/Line"); };
  host.screens.set_new_screen("ScreenTitleMenu");
  run_frames(10);
  ASSERT_NE(line(), nullptr);
  EXPECT_FALSE(line()->state().visible);  // nothing downloads
  fake.status = "Bringing Night Drive";
  // The message makes the line look at the status straight away. One frame is enough here, where
  // the change further down, made without a message, needs more than half a second.
  host.messages.broadcast(kQuorlavineDownloads);
  run_frames(1);
  EXPECT_TRUE(line()->state().visible);
  auto* label = find_or_null<scene::Text>("QuorlavineDownloads/Line/Label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "Bringing Night Drive");
  // The service's news is not needed: the line looks twice a second.
  fake.status = "";
  // 0.6 s is longer than the half second between two looks, so at least one look falls inside it.
  run_for(0.6);
  EXPECT_FALSE(line()->state().visible);
  EXPECT_EQ(label->text(), "Bringing Night Drive");  // kept, unseen
  // There is a status to show this time, so the line being hidden afterwards can come only from
  // the gameplay screen.
  fake.status = "Bringing Paper Lanterns";
  host.screens.set_new_screen("ScreenGameplay");
  run_frames(10);
  EXPECT_FALSE(line()->state().visible);
}

// ---- Fetch, against the running local service

std::string Sha256(const std::string& bytes) {
  // The buffer has room for OpenSSL's largest digest, and size receives the length really written:
  // 32 bytes for SHA-256, so the text below is 64 characters long.
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
  std::ostringstream out;
  for (unsigned int i = 0; i < size; ++i) {
    static constexpr char kHex[] = "0123456789abcdef";
    // High half first, then the low half: the byte 0xAB is written as "ab". Lowercase matters,
    // because Sha256Digest refuses capitals.
    out << kHex[digest[i] >> 4] << kHex[digest[i] & 0xf];
  }
  return out.str();
}

std::string Read(const fs::path& file) {
  // Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty
  // string, which then fails the comparison in the test.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

struct FileServer {
  LocalService service;
  std::map<std::string, std::string> files;  // path under "files/" -> bytes
  // Atomic because the handler may run on another thread than the test that reads the count.
  std::atomic<int> asked{0};
  FileServer() {
    // The handler reads the map without a lock, so a test has to fill "files" before it sends its
    // first request.
    service.route("GET", "files/*", [this](const LocalService::Request& r) {
      // Counted before the lookup, so a request that ends in 404 counts too. The tests that expect
      // a failure rely on this.
      ++asked;
      // Cuts the route's prefix off: "files/night.ogg" is looked up as "night.ogg".
      const auto it = files.find(r.path.substr(std::string("files/").size()));
      if (it == files.end()) {
        LocalService::Answer a;
        a.status = 404;
        a.raw = "";
        return a;
      }
      LocalService::Answer a;
      a.raw = it->second;
      a.content_type = "application/octet-stream";
      return a;
    });
  }
  std::string url(const std::string& name) const { return service.url() + "/api/v1/files/" + name; }
};

// FileServer is listed first so that the service is running before the screen host is built and
// stops only after the host is gone.
class FetchTest : public FileServer, public ScreenTest {
 public:
  FetchTest() : ScreenTest({}) {}
  void SetUp() override {
    ScreenTest::SetUp();
    // This folder on disk is what the fetch items call /Save/Songs/Pack/Song, so a test can look
    // at the result directly.
    folder = fs::path(host.save_dir()) / "Songs" / "Pack" / "Song";
    fs::create_directories(folder);
    // The stream is a temporary and closes at the end of this statement, so the old content is on
    // disk before a fetch begins. Finding "old music" later proves that a fetch left the file
    // alone.
    std::ofstream(folder / "music.ogg") << "old music";
  }
  const library::LibraryContext& cx() { return sys.context<library::LibraryContext>(); }
  // Checksum and size come from the bytes passed in, not from what the server holds under that
  // name. A test makes a mismatch by serving one text and describing another.
  library::FetchItem item(const std::string& name, const std::string& bytes) {
    return {url(name), Sha256(bytes), static_cast<std::int64_t>(bytes.size()), "music.ogg",
            "/Save/Songs/Pack/Song/music.ogg"};
  }
  // ok stays empty until the fetch ends, which keeps "still running" apart from "failed". calls
  // counts the endings, so an end reported twice would show.
  struct Result {
    std::optional<bool> ok;
    std::string why;
    int calls = 0;
    std::int64_t received = 0;
  };
  // The callbacks write into r by reference, so r must stay alive until the fetch has ended. The
  // tests wait for the result, or find it already there, in the scope that owns r.
  void fetch(const library::FetchItem& it, Result& r) {
    keep.push_back(library::Fetch(
        cx(), it, [&r](std::int64_t n) { r.received = n; },
        [&r](bool ok, const std::string& why) {
          r.ok = ok;
          r.why = why;
          ++r.calls;
        }));
  }
  // Runs frames until the result is in. True means the fetch ended, not that it succeeded; success
  // is in r.ok.
  bool wait(const Result& r) {
    return PumpUntil([&] { run_frames(1); }, [&] { return r.ok.has_value(); });
  }
  // Nothing but the song's own files: no temporary file left behind.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    // The directory iterator gives no fixed order, hence the sort before the names are compared.
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path folder;
  // Holds the transfers until the fixture goes, so that none can end early merely because its
  // handle was dropped.
  std::vector<std::shared_ptr<HttpTransfer>> keep;
};

TEST_F(FetchTest, AFileWithItsChecksumReplacesTheOldOne) {
  const std::string music(200000, 'm');
  files["night.ogg"] = music;
  Result r;
  fetch(item("night.ogg", music), r);
  ASSERT_TRUE(wait(r));
  EXPECT_TRUE(*r.ok) << r.why;
  EXPECT_EQ(r.calls, 1);
  // The progress callback overwrites the number each time, so matching the full 200000 shows that
  // it reports a running total and not the size of the latest piece.
  EXPECT_EQ(r.received, static_cast<std::int64_t>(music.size()));
  EXPECT_EQ(Read(folder / "music.ogg"), music);
  EXPECT_EQ(entries(), std::vector<std::string>{"music.ogg"});
}

TEST_F(FetchTest, AFailedOrWrongDownloadLeavesTheOldFile) {
  files["wrong.ogg"] = "not the music";
  // The first name was never put on the server and gets a 404. The second is served as "not the
  // music" while its item describes "the music", so the download completes and is then refused.
  const struct {
    library::FetchItem it;
    const char* why;
  } cases[] = {
      {item("missing.ogg", "x"), "the server answered 404"},
      {item("wrong.ogg", "the music"), "music.ogg did not match its checksum"},
  };
  for (const auto& c : cases) {
    Result r;
    fetch(c.it, r);
    ASSERT_TRUE(wait(r));
    EXPECT_FALSE(*r.ok);
    EXPECT_EQ(r.why, c.why);
    EXPECT_EQ(Read(folder / "music.ogg"), "old music");
    EXPECT_EQ(entries(), std::vector<std::string>{"music.ogg"});
  }
}

TEST_F(FetchTest, AnItemThatCannotMatchOrWouldLeaveItsFolderIsRefusedWithoutARequest) {
  fs::create_directories(fs::path(host.save_dir()) / "Elsewhere");
  // The link sits inside the song's folder but leads out of it. "out/music.ogg" looks like a plain
  // path, so it can be refused only by looking at what is on disk.
  fs::create_symlink(fs::path(host.save_dir()) / "Elsewhere", folder / "out");
  const std::string target = "/Save/Songs/Pack/Song/music.ogg";
  const std::string good = Sha256("x");
  std::string upper = good;
  for (char& c : upper) c = static_cast<char>(std::toupper(c));
  // The first two cases have a digest of the wrong form, in capitals and one digit short. The
  // others concern the place: ".." in the path, ".." in the target, a path that is not the end of
  // the target, and the link out of the folder.
  const struct {
    library::FetchItem it;
    std::string why;
  } cases[] = {
      {{url("x"), upper, 1, "music.ogg", target}, "music.ogg did not match its checksum"},
      {{url("x"), good.substr(1), 1, "music.ogg", target}, "music.ogg did not match its checksum"},
      {{url("x"), good, 1, "../music.ogg", "/Save/Songs/Pack/music.ogg"},
       "could not write /Save/Songs/Pack/music.ogg"},
      {{url("x"), good, 1, "music.ogg", "/Save/Songs/Pack/Song/../music.ogg"},
       "could not write /Save/Songs/Pack/Song/../music.ogg"},
      {{url("x"), good, 1, "other.ogg", target}, "could not write " + target},
      {{url("x"), good, 1, "out/music.ogg", "/Save/Songs/Pack/Song/out/music.ogg"},
       "could not write /Save/Songs/Pack/Song/out/music.ogg"},
  };
  for (const auto& c : cases) {
    Result r;
    fetch(c.it, r);
    // There is no wait here on purpose: a refusal has to call back before Fetch returns.
    ASSERT_TRUE(r.ok.has_value()) << c.why;
    EXPECT_FALSE(*r.ok);
    EXPECT_EQ(r.why, c.why);
  }
  // A request sent by mistake gets a few frames to show itself before the count is read.
  run_frames(5);
  EXPECT_EQ(asked.load(), 0);
  EXPECT_EQ(Read(folder / "music.ogg"), "old music");
  EXPECT_TRUE(fs::is_empty(fs::path(host.save_dir()) / "Elsewhere"));
}

TEST_F(FetchTest, TwoFetchesOfOneFileEachHaveTheirOwnTemporaryFile) {
  const std::string music(50000, 'n');
  files["night.ogg"] = music;
  Result a, b;
  // No frame runs between the two calls, so both fetches are under way together. They bring the
  // same bytes, so it does not matter which lands last.
  fetch(item("night.ogg", music), a);
  fetch(item("night.ogg", music), b);
  ASSERT_TRUE(wait(a));
  ASSERT_TRUE(wait(b));
  EXPECT_TRUE(*a.ok) << a.why;
  EXPECT_TRUE(*b.ok) << b.why;
  EXPECT_EQ(Read(folder / "music.ogg"), music);
  EXPECT_EQ(entries(), std::vector<std::string>{"music.ogg"});
}

// ---- Banners

TEST(BannerCache, NamesAreAHashOfTheWholeAddressWithThePicturesExtension) {
  const std::string a = library::BannerCacheName("https://one.example/p/banner.png?v=2");
  // Sixteen characters of hash and four of extension.
  EXPECT_EQ(a.size(), 16u + 4u);
  EXPECT_TRUE(a.ends_with(".png")) << a;
  // Two hosts' pictures of one name, and one picture's two versions, never share a file.
  EXPECT_NE(a, library::BannerCacheName("https://two.example/p/banner.png?v=2"));
  EXPECT_NE(a, library::BannerCacheName("https://one.example/p/banner.png?v=3"));
  EXPECT_EQ(a, library::BannerCacheName("https://one.example/p/banner.png?v=2"));
  for (const char* odd : {"https://x.example/", "https://x.example/..", "https://x.example/.",
                          "https://x.example/a/banner", "https://x.example/b.exe"})
    EXPECT_TRUE(library::BannerCacheName(odd).ends_with(".img")) << odd;
  // The extension is lowered and the "#top" part is not taken into it.
  EXPECT_TRUE(library::BannerCacheName("https://x.example/B.JPG#top").ends_with(".jpg"));
  for (const std::string& name : {a, library::BannerCacheName("https://x.example/..")}) {
    EXPECT_EQ(name.find('/'), std::string::npos);
    EXPECT_NE(name, "..");
  }
  // Only http and https addresses count. Device paths, file: and ftp: addresses and the empty
  // string do not.
  EXPECT_TRUE(library::ServiceAddress("https://x.example/a.png"));
  EXPECT_TRUE(library::ServiceAddress("http://127.0.0.1:8080/a.png"));
  for (const char* local : {"/", "/Save/ThemePrefs.ini", "file:///etc/passwd", "", "ftp://x/a"})
    EXPECT_FALSE(library::ServiceAddress(local)) << local;
}

class BannerTest : public FileServer, public ScreenTest {
 public:
  const library::LibraryContext& cx() { return sys.context<library::LibraryContext>(); }
};

TEST_F(BannerTest, OneRequestAnswersEveryAskerAndAFailureCachesNothing) {
  files["night.png"] = std::string(3000, 'p');
  files["empty.png"] = "";
  const std::string address = url("night.png");
  EXPECT_EQ(library::BannerPath(cx(), address), std::nullopt);
  std::vector<std::optional<std::string>> answers;
  // All three ask before a frame has run, so the later two have to join the first one's request.
  // The count of 1 below checks that.
  for (int i = 0; i < 3; ++i)
    library::FetchBanner(cx(), address,
                         [&answers](const std::optional<std::string>& p) { answers.push_back(p); });
  ASSERT_TRUE(PumpUntil([&] { run_frames(1); }, [&] { return answers.size() == 3; }));
  EXPECT_EQ(asked.load(), 1);
  const std::string path = library::kBannerFolder + library::BannerCacheName(address);
  for (const auto& a : answers) EXPECT_EQ(a, path);
  EXPECT_EQ(library::BannerPath(cx(), address), path);
  // Cached: answered at once, nothing asked again.
  std::optional<std::string> again;
  // No frames run before the check, so a banner in the cache must be answered inside the call.
  library::FetchBanner(cx(), address, [&again](const std::optional<std::string>& p) { again = p; });
  EXPECT_EQ(again, path);
  EXPECT_EQ(asked.load(), 1);

  // Two ways to fail: a 404, and a good answer with no bytes in it. Neither may leave a file that
  // BannerPath would later offer as the picture.
  for (const char* name : {"missing.png", "empty.png"}) {
    // The outer optional says whether the callback has run, and the inner one is its answer. A
    // failure therefore reads as "answered, with nothing" and ends the wait.
    std::optional<std::optional<std::string>> got;
    library::FetchBanner(cx(), url(name), [&got](const std::optional<std::string>& p) { got = p; });
    ASSERT_TRUE(PumpUntil([&] { run_frames(1); }, [&] { return got.has_value(); })) << name;
    EXPECT_EQ(library::BannerPath(cx(), url(name)), std::nullopt) << name;
  }
  // A device path is never read, nor asked for.
  std::optional<std::optional<std::string>> local;
  library::FetchBanner(cx(), "/Save/ThemePrefs.ini",
                       [&local](const std::optional<std::string>& p) { local = p; });
  ASSERT_TRUE(local.has_value());
  EXPECT_EQ(*local, std::nullopt);
}

// ---- Songs listed before they are downloaded

TEST(RemoteSongMarkers, WhatReadsAsAMarker) {
  EXPECT_EQ(library::MarkerPath("/Songs/Pack/Song/"), "/Songs/Pack/Song/Quorlavine.remote");
  // A marker has to be a JSON object. An array and a bare string are valid JSON and still refused,
  // as is text that is cut off.
  for (const char* none : {"", "not json", "[1, 2]", "\"text\"", "{\"music\": "})
    EXPECT_FALSE(library::ReadMarker(none).has_value()) << none;
  const auto empty = library::ReadMarker("{}");
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(empty->music, "");
  EXPECT_TRUE(empty->files.empty());
  // The stray 7 in the list is skipped, not treated as an error. The second entry is kept although
  // it has no url, checksum or size, so code that uses entries must expect those to be missing.
  const auto marker = library::ReadMarker(
      R"({"music": "a.ogg", "files": [7, {"path": "a.ogg", "url": "http://x/a", "sha256": "ab",)"
      R"( "size": 12}, {"path": "b.png"}]})");
  ASSERT_TRUE(marker.has_value());
  EXPECT_EQ(marker->music, "a.ogg");
  ASSERT_EQ(marker->files.size(), 2u);
  EXPECT_EQ(marker->files[0].url, "http://x/a");
  EXPECT_EQ(marker->files[0].size, 12);
  EXPECT_EQ(marker->files[1].path, "b.png");
}

class FetchMusicTest : public FetchTest {
 public:
  void SetUp() override {
    FetchTest::SetUp();
    remote = fs::path(host.save_dir()) / "Remote";
    fs::create_directories(remote / "Song");
    // The game sees this folder as /Songs/Remote, so the song's dir "Remote/Song" leads to the
    // marker that mark() writes in remote / "Song".
    host.files.mount("/Songs/Remote", remote);
    song.dir = "Remote/Song";
  }
  // The one file entry is always called music.ogg and fetched as song.ogg, whatever "music" says.
  // Passing another name makes a marker whose music has no entry. The bytes only give the checksum
  // and size; a test has to serve them itself.
  void mark(const std::string& music, const std::string& bytes) {
    nlohmann::json files = nlohmann::json::array();
    files.push_back({{"path", "music.ogg"},
                     {"url", url("song.ogg")},
                     {"sha256", Sha256(bytes)},
                     {"size", bytes.size()}});
    std::ofstream(remote / "Song" / "Quorlavine.remote")
        << nlohmann::json{{"music", music}, {"files", files}}.dump();
  }
  // If no answer comes in time this returns nullopt, which equals neither true nor false, so
  // either expectation fails.
  std::optional<bool> fetch_music() {
    std::optional<bool> got;
    library::FetchMusic(cx(), song, [&got](bool ok) { got = ok; });
    PumpUntil([&] { run_frames(1); }, [&] { return got.has_value(); });
    return got;
  }
  fs::path remote;
  Song song;
};

TEST_F(FetchMusicTest, TheMusicComesWhenItIsMissingOrItsBytesAreNotTheOnesNamed) {
  const std::string music(30000, 's');
  files["song.ogg"] = music;
  mark("music.ogg", music);
  EXPECT_EQ(fetch_music(), true);
  EXPECT_EQ(Read(remote / "Song" / "music.ogg"), music);
  EXPECT_EQ(asked.load(), 1);
  // In place with the right bytes: nothing asked.
  EXPECT_EQ(fetch_music(), true);
  EXPECT_EQ(asked.load(), 1);
  // The right size is not enough.
  std::ofstream(remote / "Song" / "music.ogg") << std::string(30000, 'x');
  // The replaced file also has 30000 bytes, so a check by size alone would accept it. The second
  // request shows that the content is compared.
  EXPECT_EQ(fetch_music(), true);
  EXPECT_EQ(asked.load(), 2);
  EXPECT_EQ(Read(remote / "Song" / "music.ogg"), music);
}

TEST_F(FetchMusicTest, NoMusicEntryOrAFailedFetchIsAFailure) {
  mark("other.ogg", "x");
  EXPECT_EQ(fetch_music(), false);
  fs::remove(remote / "Song" / "Quorlavine.remote");
  EXPECT_EQ(fetch_music(), false);
  mark("music.ogg", "the music");  // the service has no such file
  EXPECT_EQ(fetch_music(), false);
  EXPECT_FALSE(fs::exists(remote / "Song" / "music.ogg"));
  // The one request is the last, failed fetch. A marker without a matching entry and a song
  // without a marker fail before anything is asked.
  EXPECT_EQ(asked.load(), 1);
}

}  // namespace
}  // namespace qlv::tests
