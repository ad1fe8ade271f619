// The host's library service against the running local service: a signed-in player's packs
// listed on the wheel with their song files alone, a pack put on this device bringing its
// pictures at once and its music by the mode, every file checked before it takes its place
// (wrong, cut or refused bytes leave the old file), and the choices kept in a file that a
// damaged copy of never overwrites.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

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

}  // namespace
}  // namespace qlv::tests
