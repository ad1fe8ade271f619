#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/session.hpp"
#include "host/files/atomic_file.hpp"
#include "tests/temp_folder.hpp"

namespace qlv::app {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A session's every output, with a link in each output's place that points at a file elsewhere
// (a profile's high scores, say): the file elsewhere keeps its bytes, and the session's output
// is a regular file of its own in the output folder.
TEST(OutputFolder, ALinkInAnOutputsPlaceIsReplacedNeverWrittenThrough) {
  const tests::TempFolder folder("qlv-output-links");
  const fs::path out = folder.path() / "out";
  const fs::path elsewhere = folder.path() / "profile";
  fs::create_directories(out / "screens");
  fs::create_directories(elsewhere);
  const std::string scores = R"({"lists":[]})";
  const char* outputs[] = {"log.txt", "messages.log", "flow.log", "state.json",
                           "screens/001-ScreenInit.png"};
  int n = 0;
  for (const char* name : outputs) {
    const fs::path target = elsewhere / ("HighScores" + std::to_string(++n) + ".json");
    std::ofstream(target) << scores;
    fs::create_symlink(target, out / name);
  }
  {
    SessionOptions options;
    options.out_dir = out.string();
    options.save_dir = (folder.path() / "save").string();
    Session session(options);
    session.start();
    session.wait(1);
    session.host().log.warn("something to log");
    session.write_outputs();
    EXPECT_EQ(session.write_failures(), 0);
  }
  n = 0;
  for (const char* name : outputs) {
    EXPECT_EQ(Read(elsewhere / ("HighScores" + std::to_string(++n) + ".json")), scores) << name;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out / name))) << name;
  }
  EXPECT_NE(Read(out / "log.txt").find("something to log"), std::string::npos);
}

// The pictures folder linked to another folder: nothing there is removed at the start and no
// picture is written into it; the pictures that could not be written are counted.
TEST(OutputFolder, ALinkedPicturesFolderIsNeitherClearedNorWrittenIn) {
  const tests::TempFolder folder("qlv-output-linked-screens");
  const fs::path out = folder.path() / "out";
  const fs::path elsewhere = folder.path() / "elsewhere";
  fs::create_directories(out);
  fs::create_directories(elsewhere);
  std::ofstream(elsewhere / "001-Holiday.png") << "someone's picture";
  fs::create_directory_symlink(elsewhere, out / "screens");
  {
    SessionOptions options;
    options.out_dir = out.string();
    options.save_dir = (folder.path() / "save").string();
    Session session(options);
    session.start();
    EXPECT_FALSE(session.snapshot("now"));
    session.write_outputs();
    EXPECT_GT(session.write_failures(), 0);
  }
  EXPECT_EQ(Read(elsewhere / "001-Holiday.png"), "someone's picture");
  EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()), 1);
}

// The one writer and the one appender: a link, a pipe or a folder in the target's place.
TEST(OutputFolder, TheWriterReplacesALinkAndTheAppenderRefusesWhatIsNotARegularFile) {
  const tests::TempFolder folder("qlv-output-writer");
  const fs::path& dir = folder.path();
  std::ofstream(dir / "precious") << "keep";
  fs::create_symlink(dir / "precious", dir / "link");
  std::string error;
  EXPECT_FALSE(host::AppendToFile(dir / "link", "x", &error));
  EXPECT_EQ(error, "a link is in its place");
  ASSERT_TRUE(host::WriteFileAtomically(dir / "link", "new"));
  EXPECT_EQ(Read(dir / "precious"), "keep");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "link")));
  EXPECT_TRUE(host::AppendToFile(dir / "link", "er"));
  EXPECT_EQ(Read(dir / "link"), "newer");

  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  EXPECT_FALSE(host::AppendToFile(dir / "pipe", "x"));  // neither blocks nor writes
  fs::create_directory(dir / "folder");
  EXPECT_FALSE(host::AppendToFile(dir / "folder", "x"));
  EXPECT_FALSE(host::WriteFileAtomically(dir / "folder", "x"));

  // A folder that leads out of `within` through a link.
  fs::create_directory(dir / "out");
  fs::create_directory_symlink(dir, dir / "out" / "up");
  EXPECT_FALSE(
      host::WriteFileAtomically(dir / "out" / "up" / "precious", "x", nullptr, dir / "out"));
  EXPECT_FALSE(host::AppendToFile(dir / "out" / "up" / "precious", "x", nullptr, dir / "out"));
  EXPECT_EQ(Read(dir / "precious"), "keep");
  EXPECT_TRUE(host::WriteFileAtomically(dir / "out" / "sub" / "a.txt", "a", nullptr, dir / "out"));
}

}  // namespace
}  // namespace qlv::app
