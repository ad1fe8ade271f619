// The host's library service against the running local service: a signed-in player's packs
// listed on the wheel with their song files alone, a pack put on this device bringing its
// pictures at once and its music by the mode, every file checked before it takes its place
// (wrong, cut or refused bytes leave the old file), and the choices kept in a file that a
// damaged copy of never overwrites.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "host/net/http_client.hpp"
#include "host/net/library.hpp"
#include "tests/online/service_fixture.hpp"
#include "tests/player_numbers.hpp"
#include "tests/support/library_packs.hpp"

namespace qlv::tests {
namespace {

namespace fs = std::filesystem;

std::string SongIni(const std::string& title) {
  return "[Song]\nTitle=" + title +
         "\nMusic=music.ogg\nBanner=banner.png\nMusicLength=60\nBPMs=0=120\n\n"
         "[Chart Easy]\nStepsType=dance-single\nMeter=2\nNotes=1000 0100 0010 0001;\n";
}

class HostLibraryTest : public OnlineTest {
 public:
  HostLibraryTest() : packs(service) {
    packs.add("anna", {12,
                       "Night Pack",
                       {{"Night Drive",
                         "music.ogg",
                         {{"song.ini", SongIni("Night Drive")},
                          {"music.ogg", std::string(40000, 'm')},
                          {"banner.png", std::string(3000, 'b')}}}}});
  }
  void SetUp() override {
    OnlineTest::SetUp();
    join({P1});
    ASSERT_TRUE(sign_in(P1, "anna"));
  }
  host::HostLibrary& lib() { return host.library; }
  fs::path song_dir() const { return fs::path(host.save_dir()) / "Library" / "12" / "Night Drive"; }
  bool has(const std::string& name) const {
    std::error_code ec;
    return fs::is_regular_file(song_dir() / name, ec);
  }
  std::string read(const fs::path& file) const {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  // Until nothing downloads.
  bool settled() {
    return pump([&] { return !lib().GetState().Running && lib().GetStatusText().empty(); });
  }
  LibraryPacks packs;
};

TEST_F(HostLibraryTest, APackIsListedThenBroughtByTheMode) {
  lib().Sync();
  ASSERT_TRUE(pump([&] { return lib().OnDevice(12).has_value(); }));
  ASSERT_TRUE(settled());
  EXPECT_EQ(lib().OnDevice(12), "listed");
  EXPECT_TRUE(has("song.ini"));
  EXPECT_FALSE(has("music.ogg"));
  EXPECT_FALSE(has("banner.png"));
  EXPECT_NE(host.songs.find("Night Pack/Night Drive"), nullptr);
  // The marker names what is still to come.
  const nlohmann::json marker = nlohmann::json::parse(read(song_dir() / "Quorlavine.remote"));
  EXPECT_EQ(marker["music"], "music.ogg");
  EXPECT_EQ(marker["files"].size(), 2u);

  lib().SetInstalled(12, true);
  ASSERT_TRUE(settled());
  EXPECT_TRUE(has("banner.png"));  // pictures at once
  EXPECT_FALSE(has("music.ogg"));  // music when played
  EXPECT_EQ(lib().OnDevice(12), "here");
  EXPECT_EQ(lib().GetState().Summary, "1 pack on this device");

  lib().SetDownloads("all");
  ASSERT_TRUE(settled());
  EXPECT_TRUE(read(song_dir() / "music.ogg") == std::string(40000, 'm'));
  EXPECT_FALSE(has("Quorlavine.remote"));
  // No temporary file is left behind.
  for (const auto& e : fs::directory_iterator(song_dir()))
    EXPECT_FALSE(e.path().filename().string().starts_with(".")) << e.path();

  // Taken off the device: the music and pictures go, the song stays listed.
  lib().SetInstalled(12, false);
  EXPECT_EQ(lib().OnDevice(12), "listed");
  EXPECT_TRUE(has("song.ini"));
  EXPECT_FALSE(has("music.ogg"));
  EXPECT_FALSE(has("banner.png"));
}

// A song listed with its song file alone stays on the wheel through the screen that reads every
// song again, and its files still come as they would.
TEST_F(HostLibraryTest, ReadingEverySongAgainKeepsTheListedSongs) {
  lib().Sync();
  ASSERT_TRUE(pump([&] { return lib().OnDevice(12).has_value(); }));
  ASSERT_TRUE(settled());
  ASSERT_NE(host.songs.find("Night Pack/Night Drive"), nullptr);
  ASSERT_FALSE(has("music.ogg"));
  sys.product.ReloadThen = "ScreenTitleMenu";
  host.screens.set_new_screen("ScreenQuorlavineReloadAll");
  run_frames(1);
  ASSERT_EQ(top_screen(), "ScreenQuorlavineReloadAll");
  const Song* listed = host.songs.find("Night Pack/Night Drive");
  ASSERT_NE(listed, nullptr);
  EXPECT_EQ(listed->title, "Night Drive");
  run_until_screen("ScreenTitleMenu", 120);
  lib().SetInstalled(12, true);
  lib().SetDownloads("all");
  ASSERT_TRUE(settled());
  EXPECT_TRUE(has("music.ogg"));
  EXPECT_NE(host.songs.find("Night Pack/Night Drive"), nullptr);
}

TEST_F(HostLibraryTest, ABadFileIsRefusedAndTheOldOneStays) {
  lib().SetDownloads("all");
  lib().Sync();
  ASSERT_TRUE(pump([&] { return has("song.ini"); }));
  const struct {
    LibraryPacks::Fault fault;
    const char* why;
  } cases[] = {{LibraryPacks::Fault::Wrong, "did not match its checksum"},
               {LibraryPacks::Fault::Cut, "did not match its checksum"},
               {LibraryPacks::Fault::Refused, "403"}};
  for (const auto& c : cases) {
    std::ofstream(song_dir() / "music.ogg") << "old music";
    packs.set_fault("12/Night Drive/music.ogg", c.fault);
    lib().SetInstalled(12, true);
    lib().Sync();
    ASSERT_TRUE(settled());
    EXPECT_NE(lib().GetState().Problem.find(c.why), std::string::npos) << lib().GetState().Problem;
    EXPECT_EQ(read(song_dir() / "music.ogg"), "old music");
    EXPECT_EQ(lib().OnDevice(12), "coming");
  }
  packs.set_fault("12/Night Drive/music.ogg", LibraryPacks::Fault::None);
  lib().Sync();
  ASSERT_TRUE(settled());
  EXPECT_EQ(lib().GetState().Problem, "");
  EXPECT_TRUE(read(song_dir() / "music.ogg") == std::string(40000, 'm'));
  EXPECT_EQ(lib().OnDevice(12), "here");
}

TEST_F(HostLibraryTest, TheChoicesAreKeptAndADamagedFileIsSetAside) {
  const fs::path state = fs::path(host.save_dir()) / "Quorlavine" / "library.json";
  fs::create_directories(state.parent_path());
  std::ofstream(state) << "{not json";
  lib().SetWhole(12, true);
  EXPECT_EQ(read(state.parent_path() / "library.unreadable.json"), "{not json");
  const nlohmann::json kept = nlohmann::json::parse(read(state));
  EXPECT_EQ(kept["packs"]["12"]["whole"], true);
  EXPECT_EQ(kept["downloads"], "on_play");
}

// The song about to be played misses its music and banner: the way into gameplay waits on the
// song download screen, which sees the download's progress until everything is here.
TEST_F(HostLibraryTest, AMissingSongDownloadsBeforeGameplayWithProgress) {
  lib().Sync();
  ASSERT_TRUE(pump([&] { return host.songs.find("Night Pack/Night Drive") != nullptr; }));
  ASSERT_TRUE(settled());
  host.game.set_current_song(host.songs.find("Night Pack/Night Drive"));
  EXPECT_EQ(lib().Route("ScreenSelectMusic"), std::nullopt);  // only gameplay waits
  EXPECT_EQ(lib().Route("ScreenGameplay"),
            std::optional<std::string>(host::HostLibrary::kSongDownloadScreen));
  LibraryDownload d = lib().GetDownload();
  EXPECT_EQ(d.Songs, 1);
  EXPECT_EQ(d.Song, "Night Drive");
  EXPECT_EQ(d.Total, 2);
  EXPECT_EQ(d.TotalBytes, 43000);
  EXPECT_EQ(d.Next, "ScreenGameplay");
  EXPECT_FALSE(d.Finished);
  std::int64_t most = 0;
  ASSERT_TRUE(pump([&] {
    d = lib().GetDownload();
    EXPECT_GE(d.Bytes, most);  // progress never goes back
    most = d.Bytes;
    return d.Finished;
  }));
  EXPECT_EQ(d.Bytes, 43000);
  EXPECT_EQ(d.Done, 2);
  EXPECT_EQ(d.Problem, "");
  EXPECT_TRUE(read(song_dir() / "music.ogg") == std::string(40000, 'm'));
  EXPECT_TRUE(has("banner.png"));
  EXPECT_FALSE(has("Quorlavine.remote"));
  // The song is whole now: gameplay no longer waits.
  EXPECT_EQ(lib().Route("ScreenGameplay"), std::nullopt);
}

// A download cut short keeps what came beside the file; the retry asks for the rest alone, and
// the whole is checked before it takes the file's name. Wrong bytes are refused as they come.
TEST_F(HostLibraryTest, ACutDownloadIsTakenUpWhereItStoppedOnRetry) {
  lib().Sync();
  ASSERT_TRUE(pump([&] { return host.songs.find("Night Pack/Night Drive") != nullptr; }));
  ASSERT_TRUE(settled());
  host.game.set_current_song(host.songs.find("Night Pack/Night Drive"));
  const std::string music = "12/Night Drive/music.ogg";
  packs.set_fault(music, LibraryPacks::Fault::Dropped);
  ASSERT_TRUE(lib().Route("ScreenGameplay").has_value());
  ASSERT_TRUE(pump([&] { return !lib().GetDownload().Problem.empty(); }));
  LibraryDownload d = lib().GetDownload();
  EXPECT_FALSE(d.Finished);
  EXPECT_EQ(d.Problem.back(), '.');
  EXPECT_FALSE(has("music.ogg"));  // no half file takes the name
  const fs::path part =
      song_dir() / ("." + LibraryPacks::Sha256(std::string(40000, 'm')) + ".download.part");
  std::error_code ec;
  EXPECT_EQ(fs::file_size(part, ec), 20000u);

  // Wrong bytes for the rest: refused, and the next try starts afresh.
  packs.set_fault(music, LibraryPacks::Fault::Wrong);
  lib().RetryDownload();
  EXPECT_EQ(lib().GetDownload().Problem, "");
  ASSERT_TRUE(pump([&] { return !lib().GetDownload().Problem.empty(); }));
  EXPECT_EQ(lib().GetDownload().Problem, "It did not match its checksum.");
  EXPECT_FALSE(has("music.ogg"));

  packs.set_fault(music, LibraryPacks::Fault::Dropped);
  lib().RetryDownload();
  ASSERT_TRUE(pump([&] { return !lib().GetDownload().Problem.empty(); }));
  packs.set_fault(music, LibraryPacks::Fault::None);
  lib().RetryDownload();
  ASSERT_TRUE(pump([&] { return lib().GetDownload().Finished; }));
  EXPECT_TRUE(read(song_dir() / "music.ogg") == std::string(40000, 'm'));
  const std::vector<std::string> ranges = packs.ranges(music);
  ASSERT_EQ(ranges.size(), 2u);
  EXPECT_EQ(ranges[0], "bytes=20000-");  // the wrong rest
  EXPECT_EQ(ranges[1], "bytes=20000-");  // the right rest, after the second cut
  EXPECT_FALSE(fs::exists(part, ec));
}

// Going back cancels the songs' download; the record still reads, and a pack not on the device
// brings nothing more.
TEST_F(HostLibraryTest, ACancelledDownloadStops) {
  lib().Sync();
  ASSERT_TRUE(pump([&] { return host.songs.find("Night Pack/Night Drive") != nullptr; }));
  ASSERT_TRUE(settled());
  host.game.set_current_song(host.songs.find("Night Pack/Night Drive"));
  packs.set_fault("12/Night Drive/banner.png", LibraryPacks::Fault::Slow);
  packs.set_fault("12/Night Drive/music.ogg", LibraryPacks::Fault::Slow);
  ASSERT_TRUE(lib().Route("ScreenGameplay").has_value());
  lib().CancelDownload();
  EXPECT_EQ(lib().GetDownload().Next, "ScreenGameplay");
  run_for(1);
  EXPECT_TRUE(settled());
  EXPECT_FALSE(lib().GetDownload().Finished);
  EXPECT_FALSE(has("music.ogg"));
}

// A game killed in the middle of its downloads: every file that had its name keeps it whole,
// no half file takes a final name, the choices' file reads, and the next run brings the rest.
TEST_F(HostLibraryTest, KilledMidDownloadLosesNothingInPlace) {
  LibraryPacks::Pack big{13, "Big Pack", {}};
  for (int i = 0; i < 16; ++i) {
    const std::string title = "Song " + std::to_string(i);
    big.songs.push_back({title,
                         "music.ogg",
                         {{"song.ini", SongIni(title)},
                          {"music.ogg", std::string(300000 + i, static_cast<char>('a' + i))}}});
  }
  packs.add("anna", big);
  for (int i = 0; i < 16; ++i)
    packs.set_fault("13/Song " + std::to_string(i) + "/music.ogg", LibraryPacks::Fault::Slow);
  // Pack 12 whole on the device first.
  lib().SetDownloads("all");
  lib().SetInstalled(12, true);
  lib().Sync();
  ASSERT_TRUE(pump([&] { return lib().OnDevice(12) == std::optional<std::string>("here"); }));
  const fs::path big_dir = fs::path(host.save_dir()) / "Library" / "13";
  const auto in_place = [&] {
    int n = 0;
    std::error_code ec;
    for (int i = 0; i < 16; ++i)
      n += fs::exists(big_dir / ("Song " + std::to_string(i)) / "music.ogg", ec);
    return n;
  };
  lib().Stop();

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A second game on the same save folder, with its own connection, downloading and writing
    // its choices until it is killed.
    host::CurlHttpClient http(&host.files);
    host::HostLibrary second({http, host.files, host.songs, host.messages, host.quorlavine,
                              host.log, host.game, host.screens});
    second.SetInstalled(13, true);
    second.Sync();
    for (int i = 0;; ++i) {
      http.deliver();
      second.SetWhole(12, i % 2 == 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (in_place() < 3 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_GE(in_place(), 3);

  EXPECT_TRUE(read(song_dir() / "music.ogg") == std::string(40000, 'm'));
  EXPECT_EQ(read(song_dir() / "banner.png"), std::string(3000, 'b'));
  for (int i = 0; i < 16; ++i) {
    const fs::path file = big_dir / ("Song " + std::to_string(i)) / "music.ogg";
    if (fs::exists(file)) {
      EXPECT_TRUE(read(file) == std::string(300000 + i, static_cast<char>('a' + i))) << file;
    }
  }
  const nlohmann::json state = nlohmann::json::parse(
      read(fs::path(host.save_dir()) / "Quorlavine" / "library.json"), nullptr, false);
  ASSERT_TRUE(state.is_object());
  EXPECT_EQ(state["packs"]["13"]["installed"], true);

  // The next run brings the rest, taking up what the killed one left.
  for (int i = 0; i < 16; ++i)
    packs.set_fault("13/Song " + std::to_string(i) + "/music.ogg", LibraryPacks::Fault::None);
  lib().SetInstalled(13, true);
  lib().Sync();
  ASSERT_TRUE(pump([&] { return lib().OnDevice(13) == std::optional<std::string>("here"); }, 20));
  for (int i = 0; i < 16; ++i)
    EXPECT_TRUE(read(big_dir / ("Song " + std::to_string(i)) / "music.ogg") ==
                std::string(300000 + i, static_cast<char>('a' + i)));
  EXPECT_TRUE(settled());
  for (const auto& e : fs::recursive_directory_iterator(big_dir))
    EXPECT_FALSE(e.path().filename().string().ends_with(".part")) << e.path();
}

}  // namespace
}  // namespace qlv::tests
