/*
 * Runs a whole session into a temporary folder and checks the pictures it leaves there. The
 * session passes from ScreenInit through ScreenPressStart to ScreenTitleMenu, with one named
 * snapshot on the way. Once it has ended, the test compares the folder's sorted file names and
 * reads two picture sizes straight from the PNG headers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/session.hpp"
#include "tests/temp_folder.hpp"

namespace qlv::app {
namespace {

namespace fs = std::filesystem;

// The width and height a PNG file's header gives.
std::pair<int, int> PngSize(const fs::path& file) {
  // A PNG starts with 8 signature bytes, then the first chunk's length and type, so width is at
  // byte 16 and height at 20. The zeroed buffer makes an unreadable file come out as 0 by 0.
  std::ifstream in(file, std::ios::binary);
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  auto word = [&](int at) {
    // Big-endian: bytes 0, 0, 2, 128 give 2 * 256 + 128 = 640.
    return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
  };
  return {word(16), word(20)};
}

std::vector<std::string> Pictures(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // Directory iteration has no set order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(SessionPictures, EveryScreenPassedIsPicturedInTheScreensShapeAndSnapshotsOnDemand) {
  const tests::TempFolder folder("qlv-session-pictures");
  const fs::path& out = folder.path();
  fs::create_directories(out / "screens");
  // A leftover picture that must be gone from the list at the end.
  std::ofstream(out / "screens" / "007-ScreenOld.png") << "from an earlier session";
  {
    SessionOptions options;
    options.out_dir = out.string();
    Session session(options);
    // Set before the start, so that even the first screen's picture has the portrait shape.
    session.host().display.set_size(640, 1138);
    session.start();
    ASSERT_TRUE(session.until_screen("ScreenPressStart", 80));
    EXPECT_TRUE(session.snapshot("press-start"));
    session.host().input.press(PlayerNumber::P1, "Start");
    ASSERT_TRUE(session.until_screen("ScreenTitleMenu", 1));
    session.write_outputs();
  }
  EXPECT_EQ(Pictures(out / "screens"),
            (std::vector<std::string>{"001-ScreenInit.png", "002-ScreenPressStart.png",
                                      "003-ScreenTitleMenu.png", "press-start.png"}));
  EXPECT_EQ(PngSize(out / "screens" / "001-ScreenInit.png"), std::make_pair(640, 1138));
  EXPECT_EQ(PngSize(out / "screens" / "press-start.png"), std::make_pair(640, 1138));
}

}  // namespace
}  // namespace qlv::app
