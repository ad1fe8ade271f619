/*
 * Checks that the host's file system maps paths such as "/Save/a.txt" onto mounted folders and
 * refuses whatever would lead out of them. Each test gets its own temporary tree with two mounted
 * folders and an unmounted one, "outside", whose secret file shows whether a refused call still
 * read or changed something. The tests work through the mounted paths and then look at the real
 * folders behind them. Listing an open folder and the size cap on saved files are also tested
 * directly, through free functions.
 */
#include "host/files/file_system.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qlv::host {
namespace {
namespace fs = std::filesystem;

class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is named after the running test, so tests with different names do not touch each
    // other's files.
    root_ =
        fs::temp_directory_path() /
        ("qlv-fs-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted earlier run may have left; a stale file would upset the listings.
    fs::remove_all(root_);
    fs::create_directories(root_ / "save");
    fs::create_directories(root_ / "theme");
    fs::create_directories(root_ / "outside");
    std::ofstream(root_ / "outside" / "secret.txt") << "secret";
    std::ofstream(root_ / "theme" / "screens.ini") << "[Common]\n";
    files_.mount("/Save", root_ / "save");
    // Only the inner folder is mounted. "/Themes" exists merely as the parent of this mount, which
    // the listing test relies on.
    files_.mount("/Themes/Quorlavine", root_ / "theme");
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path root_;
  HostFileSystem files_;
};

TEST_F(FileSystemTest, RefusesPathsThatLeaveTheirFolder) {
  // A link inside the mount that points out of it, so a path can leave without any ".." in it.
  fs::create_directory_symlink(root_ / "outside", root_ / "save" / "link");
  // The ways out: climbing with "..", also after a folder that does not exist, a path without its
  // leading slash, the link, a name with no mount, a mount's own parent and the empty path.
  const char* paths[] = {
      "/Save/../outside/secret.txt",
      "/Save/a/../../outside/secret.txt",
      "Save/Preferences.ini",
      "/Save/link/secret.txt",
      "/Nowhere/file.txt",
      "/Themes/Quorlavine/../../outside/secret.txt",
      "/Save/..",
      "",
  };
  for (const char* p : paths) {
    SCOPED_TRACE(p);
    EXPECT_FALSE(files_.read(p));
    EXPECT_FALSE(files_.write(p, "x"));
    EXPECT_FALSE(files_.exists(p));
    EXPECT_FALSE(files_.remove(p));
  }
  // A refusal is more than a false return: the file outside must still hold its text.
  std::ifstream in(root_ / "outside" / "secret.txt");
  std::string text;
  in >> text;
  EXPECT_EQ(text, "secret");
  EXPECT_FALSE(fs::exists(root_ / "x"));
}

// Links are followed where they stay inside the mount, however deep they lie; a link a few
// folders down that leads out is refused like one at the top.
TEST_F(FileSystemTest, FollowsLinksOnlyWhileTheyStayInside) {
  fs::create_directories(root_ / "save" / "deep" / "real");
  std::ofstream(root_ / "save" / "deep" / "real" / "kept.txt") << "kept";
  // "in" leads to a folder within the mount and must work, while "out" and "file.txt" lead to the
  // outside folder and must not.
  fs::create_directory_symlink(root_ / "save" / "deep" / "real", root_ / "save" / "deep" / "in");
  fs::create_directory_symlink(root_ / "outside", root_ / "save" / "deep" / "out");
  fs::create_symlink(root_ / "outside" / "secret.txt", root_ / "save" / "deep" / "file.txt");
  EXPECT_EQ(files_.read("/Save/deep/in/kept.txt"), "kept");
  EXPECT_TRUE(files_.write("/Save/deep/in/new.txt", "new"));
  // The write went through the link into the folder it points to.
  EXPECT_TRUE(fs::exists(root_ / "save" / "deep" / "real" / "new.txt"));
  for (const char* p :
       {"/Save/deep/out/secret.txt", "/Save/deep/file.txt", "/Save/deep/out/missing/x.txt"}) {
    SCOPED_TRACE(p);
    EXPECT_FALSE(files_.read(p));
    EXPECT_FALSE(files_.write(p, "x"));
    EXPECT_FALSE(files_.exists(p));
  }
  // Writing creates missing folders on its way, so the refusal has to come before that, or an
  // empty "missing" would be left outside.
  EXPECT_FALSE(fs::exists(root_ / "outside" / "missing"));
}

TEST_F(FileSystemTest, WritesAtomicallyIntoNewFoldersAndListsByName) {
  // The first write has to create both folders, and the second has to replace a file that exists.
  ASSERT_TRUE(files_.write("/Save/LocalProfiles/00000000/Stats.ini", "one"));
  ASSERT_TRUE(files_.write("/Save/LocalProfiles/00000000/Stats.ini", "two"));
  ASSERT_TRUE(files_.write("/Save/b.txt", "b"));
  ASSERT_TRUE(files_.write("/Save/a.txt", "a"));
  EXPECT_EQ(files_.read("/Save/LocalProfiles/00000000/Stats.ini"), "two");
  // The order is by character value, with capitals before small letters, so "LocalProfiles" comes
  // before "a.txt".
  EXPECT_EQ(files_.list("/Save"), (std::vector<std::string>{"LocalProfiles", "a.txt", "b.txt"}));
  EXPECT_EQ(files_.list("/Save/LocalProfiles/00000000"), std::vector<std::string>{"Stats.ini"});
  EXPECT_TRUE(files_.is_dir("/Save/LocalProfiles"));
  EXPECT_FALSE(files_.is_dir("/Save/a.txt"));
  EXPECT_TRUE(files_.remove("/Save/a.txt"));
  EXPECT_FALSE(files_.exists("/Save/a.txt"));
  EXPECT_TRUE(files_.list("/Save/Missing").empty());
  // Folders that only hold mounts list them.
  EXPECT_EQ(files_.list("/"), (std::vector<std::string>{"Save", "Themes"}));
  EXPECT_EQ(files_.list("/Themes"), std::vector<std::string>{"Quorlavine"});
  // A "." step in the path is passed over.
  EXPECT_EQ(files_.read("/Themes/Quorlavine/./screens.ini"), "[Common]\n");
}

// An open folder lists its entries by name, each link marked, past the size one read of the
// listing takes; a handle that is no folder lists as nothing.
TEST_F(FileSystemTest, AnOpenFolderListsItsEntriesByNameWithItsLinks) {
  const fs::path dir = root_ / "save" / "many";
  fs::create_directories(dir / "sub");
  fs::create_symlink(root_ / "outside", dir / "away");
  // The link is expected as an entry marked true, not followed into the folder it points to.
  std::vector<FolderEntry> expected{{"away", true}, {"sub", false}};
  for (int i = 0; i < 400; ++i) {  // names of 40 bytes: more than one read's worth
    // Counting from 1000 keeps each number at four digits: 5 + 4 + 31 gives 40 bytes, and 400 such
    // names come to 16000 bytes.
    const std::string name = "file-" + std::to_string(1000 + i) + std::string(31, 'x');
    std::ofstream(dir / name) << i;
    expected.push_back({name, false});
  }
  // The system returns directory entries in no promised order, so the expected list is sorted as
  // the result should be.
  std::sort(expected.begin(), expected.end());
  const OpenFd folder(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  ASSERT_GE(folder.get(), 0);
  const std::optional<std::vector<FolderEntry>> listed = ListOpenFolder(folder.get());
  ASSERT_TRUE(listed);
  // The sizes must match before the loop indexes both lists.
  ASSERT_EQ(listed->size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ((*listed)[i].name, expected[i].name);
    EXPECT_EQ((*listed)[i].link, expected[i].link) << expected[i].name;
  }
  // A regular file must give an empty optional, which differs from the empty list of an empty
  // folder.
  const OpenFd file(::open((root_ / "outside" / "secret.txt").c_str(), O_RDONLY | O_CLOEXEC));
  EXPECT_FALSE(ListOpenFolder(file.get()));
}

TEST_F(FileSystemTest, AFailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
  ASSERT_TRUE(files_.write("/Save/prefs.ini", "old"));
  // A file cannot be renamed onto a folder, so this name makes the write fail.
  fs::create_directories(root_ / "save" / "dir.ini");
  EXPECT_FALSE(files_.write("/Save/dir.ini", "new"));  // a folder is in the way
  EXPECT_EQ(files_.read("/Save/prefs.ini"), "old");
  // Both writes aimed at files directly in the save folder, so a leftover temporary file is looked
  // for there.
  for (const auto& e : fs::directory_iterator(root_ / "save"))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// A saved file is read whole up to its cap; a larger one, one that is no regular file and a path
// outside every folder give nothing, saying why.
TEST_F(FileSystemTest, ASavedFileIsReadUpToItsCapAndRefusedPastIt) {
  // With the cap of 4 used below, this file is exactly at the limit and the next is one byte past
  // it.
  std::ofstream(root_ / "save" / "four.txt") << "four";
  std::ofstream(root_ / "save" / "five.txt") << "five!";
  ::mkfifo((root_ / "save" / "pipe.txt").c_str(), 0600);
  fs::create_directories(root_ / "save" / "folder.txt");
  struct Case {
    const char* path;
    std::optional<std::string> read;
    const char* why;  // when refused
  };
  // The named pipe matters most here: opening one to read normally waits for a writer, so a reader
  // that did not check the kind of file could hang instead of failing.
  const Case cases[] = {
      {"/Save/four.txt", "four", ""},
      {"/Save/five.txt", std::nullopt, "is larger than 4 bytes"},
      {"/Save/pipe.txt", std::nullopt, "is not a regular file"},
      {"/Save/folder.txt", std::nullopt, "is not a regular file"},
      {"/Save/../outside/secret.txt", std::nullopt, "is outside every folder"},
  };
  for (const Case& c : cases) {
    // Starts empty for each case, so a successful read must also leave it empty.
    std::string why;
    EXPECT_EQ(files_.read_saved(c.path, 4, &why), c.read) << c.path;
    EXPECT_EQ(why, c.why) << c.path;
  }
  // The cap as the reader's report says it.
  for (const auto& [cap, said] : {std::pair<std::size_t, const char*>{1000, "1000 bytes"},
                                  {1024, "1 KiB"},
                                  {std::size_t{1} << 20, "1 MiB"}}) {
    std::string why;
    // One byte over the cap is refused and exactly the cap is accepted. The cap is named in the
    // largest unit it fills: 1000 stays in bytes, 1024 is 1 KiB and 1 << 20 is 1 MiB.
    EXPECT_FALSE(WithinSavedFileLimit(std::string(cap + 1, 'x'), cap, &why));
    EXPECT_EQ(why, std::string("is larger than ") + said);
    EXPECT_TRUE(WithinSavedFileLimit(std::string(cap, 'x'), cap, &why));
  }
}

}  // namespace
}  // namespace qlv::host
