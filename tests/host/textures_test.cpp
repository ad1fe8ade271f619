#include "host/textures.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/sound_player.hpp"
#include "tests/temp_folder.hpp"

namespace qlv::host {
namespace {

std::string Png(unsigned w, unsigned h) {
  std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (unsigned v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>(v >> shift & 0xFF));
  return s + std::string(17, '\0');
}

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
  const Case cases[] = {
      {"png", Png(854, 480), 854, 480},
      {"gif", Gif(300, 2), 300, 2},
      {"jpeg", Jpeg(1280, 720), 1280, 720},
      {"text", "hello there, not a picture", 0, 0},
      {"short png", Png(4, 4).substr(0, 20), 0, 0},
      {"empty png", Png(0, 4), 0, 0},
      {"cut jpeg", Jpeg(4, 4).substr(0, 10), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto size = PictureSize(c.bytes);
    if (c.w == 0) {
      EXPECT_FALSE(size);
      continue;
    }
    ASSERT_TRUE(size);
    EXPECT_EQ(*size, (TextureSize{c.w, c.h, c.w, c.h}));
  }
}

TEST(HostTextures, PathsUnderTheThemeOrVirtualFolders) {
  namespace fs = std::filesystem;
  const tests::TempFolder folder("qlv-textures-test");
  const fs::path& dir = folder.path();
  fs::create_directories(dir / "theme/Graphics");
  fs::create_directories(dir / "appearance");
  std::ofstream(dir / "theme/Graphics/a 4x2.png", std::ios::binary) << Png(400, 100);
  std::ofstream(dir / "appearance/b.gif", std::ios::binary) << Gif(10, 20);
  HostFileSystem files;
  files.mount("/Theme", dir / "theme");
  files.mount("/Appearance", dir / "appearance");
  HostTextures textures(files, "/Theme");
  EXPECT_EQ(textures.size("Graphics/a 4x2.png")->image_width, 400);
  EXPECT_EQ(textures.size("/Appearance/b.gif")->image_height, 20);
  EXPECT_FALSE(textures.size("Graphics/missing.png"));
  EXPECT_FALSE(textures.size("/Elsewhere/../../etc/passwd"));
  EXPECT_FALSE(textures.size("../../../../../../etc/passwd"));  // never outside the folders
  EXPECT_FALSE(textures.real_path("Graphics/../../appearance/b.gif"));
  // Read once: a picture changed on disk keeps its first size while the host runs.
  std::ofstream(dir / "appearance/b.gif", std::ios::binary) << Gif(99, 99);
  EXPECT_EQ(textures.size("/Appearance/b.gif")->image_height, 20);
}

TEST(RecordingSoundPlayer, RecordsWhatIsPlayedAndMutesActions) {
  RecordingSoundPlayer player;
  auto a = player.play({"Common", "start", "", true});
  player.set_mute_actions(true);
  EXPECT_EQ(player.play({"Common", "value", "", true}), 0u);
  auto b = player.play({"", "", "Sounds/x.ogg", false});
  player.stop(a);
  EXPECT_EQ(player.played_names(), (std::vector<std::string>{"Common/start", "Sounds/x.ogg"}));
  EXPECT_TRUE(player.played()[0].stopped);
  EXPECT_FALSE(player.played()[1].stopped);
  EXPECT_NE(a, b);
}

}  // namespace
}  // namespace qlv::host
