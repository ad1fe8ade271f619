/*
 * Checks how picture sizes and model loop lengths are read from files, and what a recording sound
 * player notes down. The pictures are short byte strings with little more than a header, since no
 * pixels are needed to find a size. They go straight to PictureSize, or into a temporary folder
 * mounted in a HostFileSystem, through which HostTextures turns a relative or virtual path into a
 * real file.
 */
#include "host/media/textures.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "host/files/data_dir.hpp"
#include "host/media/sound_player.hpp"
#include "tests/temp_folder.hpp"

namespace qlv::host {
namespace {

// Builds the start of a PNG: signature, IHDR length and name, then width and height with the high
// byte first, so 854 becomes 00 00 03 56. The literal holds zero bytes, so its length of 16 must
// be given; without it the string would end at the first zero.
std::string Png(unsigned w, unsigned h) {
  std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (unsigned v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>(v >> shift & 0xFF));
  return s + std::string(17, '\0');
}

// GIF sizes are two bytes each with the low byte first, so 300 is written as 2C 01.
std::string Gif(unsigned w, unsigned h) {
  std::string s = "GIF89a";
  for (unsigned v : {w, h}) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
  }
  return s + std::string(8, '\0');
}

// A JPEG whose size comes after an application segment.
std::string Jpeg(unsigned w, unsigned h) {
  // The application segment's length, 6, counts its own two bytes and the four of "JFIF". A reader
  // that skips by it lands on the FF C0 frame header, where the height comes before the width.
  std::string s("\xFF\xD8\xFF\xE0\x00\x06JFIF\xFF\xC0\x00\x0b\x08", 15);
  for (unsigned v : {h, w}) {
    s.push_back(static_cast<char>(v >> 8));
    s.push_back(static_cast<char>(v & 0xFF));
  }
  return s + std::string(6, '\0');
}

TEST(PictureSize, ReadsTheHeaderOfEachFormat) {
  struct Case {
    const char* what;
    std::string bytes;
    double w, h;  // 0: not a picture
  };
  // The cuts fall at chosen places: 20 bytes of PNG end after the width, and 10 bytes of JPEG end
  // just before the frame header. A side may be 16384 but not 16385. 8192 x 8192 is 67108864
  // pixels and passes, while 8193 x 8192 is refused although both sides are within the limit.
  const Case cases[] = {
      {"png", Png(854, 480), 854, 480},
      {"gif", Gif(300, 2), 300, 2},
      {"jpeg", Jpeg(1280, 720), 1280, 720},
      {"text", "hello there, not a picture", 0, 0},
      {"short png", Png(4, 4).substr(0, 20), 0, 0},
      {"empty png", Png(0, 4), 0, 0},
      {"cut jpeg", Jpeg(4, 4).substr(0, 10), 0, 0},
      // Sizes past the limit are refused before anything is allocated for them.
      {"largest side", Png(16384, 4), 16384, 4},
      {"png too wide", Png(16385, 4), 0, 0},
      {"jpeg too tall", Jpeg(4, 60000), 0, 0},
      {"too many pixels", Png(8193, 8192), 0, 0},
      {"most pixels", Gif(8192, 8192), 8192, 8192},
      {"png of 2^32 - 1", Png(0xFFFFFFFF, 0xFFFFFFFF), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto size = PictureSize(c.bytes);
    if (c.w == 0) {
      EXPECT_FALSE(size);
      continue;
    }
    ASSERT_TRUE(size);
    // Both pairs hold the picture's own size: 854 by 480 is not padded to powers of two.
    EXPECT_EQ(*size, (TextureSize{c.w, c.h, c.w, c.h}));
  }
}

TEST(HostTextures, PathsUnderTheThemeOrVirtualFolders) {
  namespace fs = std::filesystem;
  const tests::TempFolder folder("qlv-textures-test");
  const fs::path& dir = folder.path();
  fs::create_directories(dir / "theme/Graphics");
  fs::create_directories(dir / "appearance");
  // The unnamed stream is destroyed at the end of the statement, so the file is flushed and closed
  // before it is read.
  std::ofstream(dir / "theme/Graphics/a 4x2.png", std::ios::binary) << Png(400, 100);
  std::ofstream(dir / "appearance/b.gif", std::ios::binary) << Gif(10, 20);
  HostFileSystem files;
  files.mount("/Theme", dir / "theme");
  files.mount("/Appearance", dir / "appearance");
  HostTextures textures(files, "/Theme");
  // The width comes from the header, 400, whatever the "4x2" in the name.
  EXPECT_EQ(textures.size("Graphics/a 4x2.png")->image_width, 400);
  EXPECT_EQ(textures.size("/Appearance/b.gif")->image_height, 20);
  EXPECT_FALSE(textures.size("Graphics/missing.png"));
  EXPECT_FALSE(textures.size("/Elsewhere/../../etc/passwd"));
  EXPECT_FALSE(textures.size("../../../../../../etc/passwd"));  // never outside the folders
  // This path leads to a file that exists and is mounted under another name, so it is refused for
  // climbing out of the theme and not for being missing.
  EXPECT_FALSE(textures.real_path("Graphics/../../appearance/b.gif"));
  // Read once: a picture changed on disk keeps its first size while the host runs.
  std::ofstream(dir / "appearance/b.gif", std::ios::binary) << Gif(99, 99);
  EXPECT_EQ(textures.size("/Appearance/b.gif")->image_height, 20);
}

// A model's loops are measured in frames at 30 a second from its file: the mannequin's are
// the dance-loop table's lengths.
TEST(HostTextures, AModelsLoopsAreMeasuredFromItsFile) {
  HostFileSystem files;
  files.mount("/Theme", DefaultDataDir());
  HostTextures textures(files, "/Theme");
  const std::string mannequin = "/Theme/Graphics/_Quorlavine/models/Dancer.gltf";
  struct Case {
    std::string path, loop;
    std::optional<int> frames;
  };
  // At 30 frames a second a loop of 2 seconds gives 60. An unknown loop, a missing file and a file
  // that is no model all give nothing. The numbers belong to the model in the data folder, so
  // changing its loops means changing this table.
  for (const Case& c :
       {Case{mannequin, "Twist", 60}, Case{mannequin, "Robot", 71},
        Case{mannequin, "ClubPhrase", 240}, Case{mannequin, "Dance_Loop", 30},
        Case{mannequin, "Moonwalk", std::nullopt},
        Case{"/Theme/Graphics/_Quorlavine/models/Missing.gltf", "Twist", std::nullopt},
        Case{"/Theme/Graphics/_Quorlavine/Logo.png", "Twist", std::nullopt}})
    EXPECT_EQ(textures.model_frames(c.path, c.loop), c.frames) << c.path << " " << c.loop;
}

// A named pipe, a folder or a device in a picture's place is no picture, found without
// blocking (a pipe is never opened for reading as a file).
TEST(HostTextures, OnlyRegularFilesAreRead) {
  namespace fs = std::filesystem;
  const tests::TempFolder folder("qlv-textures-pipes");
  const fs::path& dir = folder.path();
  // Opening a pipe for reading waits for a writer, and there is none here, so a plain open would
  // hang the test.
  ASSERT_EQ(::mkfifo((dir / "banner.png").c_str(), 0600), 0);
  fs::create_directories(dir / "folder.png");
  HostFileSystem files;
  files.mount("/Songs", dir);
  HostTextures textures(files, "/Songs");
  EXPECT_FALSE(textures.size("/Songs/banner.png"));
  EXPECT_FALSE(textures.size("/Songs/folder.png"));
  EXPECT_FALSE(files.read("/Songs/banner.png"));
  // /dev/zero has no end, so reading it to the end would not finish.
  for (const char* device : {"/dev/zero", "/dev/null"}) EXPECT_FALSE(ReadRegularFile(device));
  EXPECT_FALSE(ReadRegularFile(dir / "banner.png"));
  std::ofstream(dir / "a.txt") << "abcdef";
  EXPECT_EQ(ReadRegularFile(dir / "a.txt"), "abcdef");
  // The limit cuts a longer file short; it does not refuse it.
  EXPECT_EQ(ReadRegularFile(dir / "a.txt", 4), "abcd");
}

TEST(RecordingSoundPlayer, RecordsWhatIsPlayedAndMutesActions) {
  RecordingSoundPlayer player;
  auto a = player.play({"Common", "start", "", true});
  player.set_mute_actions(true);
  // A muted sound gets the id 0 and is left out of the record. The next one has false as its last
  // member, so muting actions does not touch it.
  EXPECT_EQ(player.play({"Common", "value", "", true}), 0u);
  auto b = player.play({"", "", "Sounds/x.ogg", false});
  player.stop(a);
  EXPECT_EQ(player.played_names(), (std::vector<std::string>{"Common/start", "Sounds/x.ogg"}));
  // Stopping marks the entry and leaves it in the list, so the indexes stay in the order of
  // playing.
  EXPECT_TRUE(player.played()[0].stopped);
  EXPECT_FALSE(player.played()[1].stopped);
  EXPECT_NE(a, b);
}

}  // namespace
}  // namespace qlv::host
