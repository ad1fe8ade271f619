#include "host/files/mapped_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <string>

#include "tests/temp_folder.hpp"

namespace qlv::host {
namespace {
namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// A regular file maps as its bytes, whatever they hold; what is no regular file maps as nothing,
// a named pipe among them without waiting for a writer.
TEST(MappedFile, MapsARegularFileAndNothingElse) {
  tests::TempFolder folder("qlv-mapped");
  const std::string binary("a\0b\xff\n", 5);
  Write(folder.path() / "file", binary);
  Write(folder.path() / "empty", "");
  fs::create_directory(folder.path() / "folder");
  ASSERT_EQ(::mkfifo((folder.path() / "pipe").c_str(), 0600), 0);
  fs::create_symlink(folder.path() / "file", folder.path() / "link");

  struct Case {
    const char* name;
    std::optional<std::string> bytes;
  };
  const Case cases[] = {
      {"file", binary},         {"empty", ""},          {"link", binary},
      {"folder", std::nullopt}, {"pipe", std::nullopt}, {"missing", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<MappedFile> mapped = MappedFile::Open(folder.path() / c.name);
    ASSERT_EQ(mapped.has_value(), c.bytes.has_value());
    if (mapped) {
      EXPECT_EQ(mapped->bytes(), *c.bytes);
    }
  }
}

// The bytes stay readable while the mapping is moved about, and a mapping moved into another
// gives the other's up.
TEST(MappedFile, KeepsItsBytesAsItMoves) {
  tests::TempFolder folder("qlv-mapped");
  Write(folder.path() / "one", "first file");
  Write(folder.path() / "two", "second");
  std::optional<MappedFile> one = MappedFile::Open(folder.path() / "one");
  std::optional<MappedFile> two = MappedFile::Open(folder.path() / "two");
  ASSERT_TRUE(one && two);
  MappedFile moved(std::move(*one));
  EXPECT_EQ(moved.bytes(), "first file");
  EXPECT_TRUE(one->bytes().empty());
  moved = std::move(*two);
  EXPECT_EQ(moved.bytes(), "second");
  EXPECT_TRUE(two->bytes().empty());
}

// Pages given back read the file again: the bytes stay as they were, whichever part went, and
// a part that is not the mapping's is left alone.
TEST(MappedFile, ReleasedPagesStillReadTheFile) {
  tests::TempFolder folder("qlv-mapped");
  std::string bytes(5 * 4096 + 123, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 4096);
  Write(folder.path() / "file", bytes);
  const std::optional<MappedFile> mapped = MappedFile::Open(folder.path() / "file");
  ASSERT_TRUE(mapped);
  const std::string_view all = mapped->bytes();
  const std::string elsewhere = bytes;
  for (const std::string_view part :
       {all.substr(10, 3), all.substr(100, 9000), all.substr(4096, 4096), all, std::string_view(),
        std::string_view(elsewhere)}) {
    mapped->release(part);
    EXPECT_EQ(mapped->bytes(), bytes);
  }
}

}  // namespace
}  // namespace qlv::host
