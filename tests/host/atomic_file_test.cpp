/*
 * Runs the atomic file writers against real files in a scratch folder and checks what is left on
 * disk. The fixture makes a fresh folder for each test; a test then writes through the function
 * under test and looks at the result with Read for the bytes and Names for the folder's entries.
 * Comparing the full set of names is what exposes a leftover temporary. Failures are provoked with
 * blocked paths and a lowered file size limit, and the last test checks the naming rule by itself,
 * without touching the disk.
 */
#include "host/files/atomic_file.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

namespace qlv::host {
namespace {
namespace fs = std::filesystem;

// The folder's name joins the process id and the test's name, so test processes running side by
// side do not share one.
class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("qlv-atomic-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An earlier process with the same id may have left its folder behind; removing one that is
    // absent is no error.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A file that cannot be opened also reads as "", so a test for an empty file has to check
  // separately that it exists.
  std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // One level only, dot files included. A set, because directory iteration has no fixed order.
  std::set<std::string> Names() {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename().string());
    return names;
  }

  // What `write` gives with room for only `bytes` in a file: the file size limit stands in for a
  // full disk.
  template <typename Write>
  static bool WithRoomFor(rlim_t bytes, Write write) {
    // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write fail with an error instead.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old_limit{};
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    rlimit small = old_limit;
    // Only the soft limit drops: an unprivileged process may raise that again, but not a lowered
    // hard limit.
    small.rlim_cur = bytes;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = write();
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    // Put back after the limit, so the default action is never in force while the limit is small.
    std::signal(SIGXFSZ, old_handler);
    return written;
  }

  fs::path dir_;
};

TEST_F(AtomicFileTest, WritesReplacesAndMakesFolders) {
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(dir_ / "a" / "b" / "prefs.ini", "one", &error)) << error;
  ASSERT_TRUE(WriteFileAtomically(dir_ / "a" / "b" / "prefs.ini", "two"));
  EXPECT_EQ(Read(dir_ / "a" / "b" / "prefs.ini"), "two");
  ASSERT_TRUE(WriteFileAtomically(dir_ / "empty.txt", ""));
  EXPECT_TRUE(fs::is_regular_file(dir_ / "empty.txt"));
  EXPECT_EQ(Names(), (std::set<std::string>{"a", "empty.txt"}));
}

TEST_F(AtomicFileTest, RemovesTheStaleTemporariesOfItsTargetOnly) {
  // Pid 999999999 is above any pid limit, so its writer is gone; pid 1 always runs.
  const std::string stale = ".prefs.ini.tmp-999999999-3";
  const std::string live = ".prefs.ini.tmp-1-7";
  const std::string others = ".other.ini.tmp-999999999-1";
  // Its last part is not a number, so it is no temporary of the target even though its pid is
  // dead.
  const std::string unlike = ".prefs.ini.tmp-999999999-x";
  for (const auto& name : {stale, live, others, unlike}) std::ofstream(dir_ / name) << "part";
  ASSERT_TRUE(WriteFileAtomically(dir_ / "prefs.ini", "new"));
  EXPECT_EQ(Names(), (std::set<std::string>{"prefs.ini", live, others, unlike}));
  EXPECT_EQ(Read(dir_ / "prefs.ini"), "new");
}

TEST_F(AtomicFileTest, AFailureIsReportedAndLeavesTheOriginalAndNoTemporary) {
  ASSERT_TRUE(WriteFileAtomically(dir_ / "prefs.ini", "old"));
  std::ofstream(dir_ / "file") << "x";
  fs::create_directories(dir_ / "folder.ini" / "inside");
  struct Case {
    fs::path target;
    const char* error_part;
  } cases[] = {
      {dir_ / "folder.ini", "folder"},          // a folder is in the way
      {dir_ / "file" / "prefs.ini", "file"},    // its folder cannot be made
      {dir_ / "file" / "a" / "b.ini", "file"},  // nor folders below it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target.string());
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(c.target, "new", &error));
    EXPECT_NE(error.find(c.error_part), std::string::npos) << error;
  }

  // A write that runs out of room half-way.
  std::string error;
  // Two of the 13 bytes fit, so the failure comes after part of the data is written.
  const bool written = WithRoomFor(
      2, [&] { return WriteFileAtomically(dir_ / "prefs.ini", "a longer text", &error); });
  EXPECT_FALSE(written);
  EXPECT_FALSE(error.empty());

  EXPECT_EQ(Read(dir_ / "prefs.ini"), "old");
  EXPECT_EQ(Names(), (std::set<std::string>{"file", "folder.ini", "prefs.ini"}));
}

// Data made a stretch at a time is the file once every stretch is written; a maker that gives
// up half-way, or a stretch that cannot be written, leaves the old file and no temporary.
TEST_F(AtomicFileTest, AFileWrittenInPiecesIsTheTargetOnlyWhenWhole) {
  ASSERT_TRUE(WriteFileAtomically(dir_ / "songs.cache", "old"));
  // The maker notes a refused piece but carries on and returns `finish` regardless. With `finish`
  // true, the failure must therefore come from the writer itself.
  const auto pieces = [](bool finish, bool* refused) {
    return [finish, refused](const std::function<bool(std::string_view)>& write) {
      for (const char* piece : {"one ", "two ", "three"})
        if (!write(piece)) *refused = true;
      return finish;
    };
  };
  bool refused = false;
  EXPECT_FALSE(WriteFileAtomicallyInPieces(dir_ / "songs.cache", pieces(false, &refused)));
  EXPECT_EQ(Read(dir_ / "songs.cache"), "old");
  EXPECT_EQ(Names(), (std::set<std::string>{"songs.cache"}));

  std::string error;
  // "one " fits in 6 bytes; "two " would bring the total to 8.
  const bool written = WithRoomFor(6, [&] {
    return WriteFileAtomicallyInPieces(dir_ / "songs.cache", pieces(true, &refused), &error);
  });
  EXPECT_FALSE(written);
  EXPECT_TRUE(refused);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Read(dir_ / "songs.cache"), "old");
  EXPECT_EQ(Names(), (std::set<std::string>{"songs.cache"}));

  // The maker only ever sets the flag, so the last run's true must be cleared.
  refused = false;
  ASSERT_TRUE(WriteFileAtomicallyInPieces(dir_ / "songs.cache", pieces(true, &refused)));
  EXPECT_FALSE(refused);
  EXPECT_EQ(Read(dir_ / "songs.cache"), "one two three");
  EXPECT_EQ(Names(), (std::set<std::string>{"songs.cache"}));
}

// The whole name must match: a dot, the target's name, ".tmp-", a nonzero pid, a dash and a
// number, with nothing after it.
TEST(AtomicFileNames, KnowsTheTemporariesOfATarget) {
  struct Case {
    const char* name;
    bool temporary;
  } cases[] = {
      {".prefs.ini.tmp-12-1", true},    {".prefs.ini.tmp-12-", false},
      {".prefs.ini.tmp--1", false},     {".prefs.ini.tmp-0-1", false},
      {"prefs.ini.tmp-12-1", false},    {".prefs.ini.tmp-12-1x", false},
      {".prefs.ini.tmp-12", false},     {".other.ini.tmp-12-1", false},
      {".prefs.ini.tmp-12-1-2", false}, {".prefs.ini", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsTemporaryFileOf(c.name, "prefs.ini"), c.temporary) << c.name;
}

}  // namespace
}  // namespace qlv::host
