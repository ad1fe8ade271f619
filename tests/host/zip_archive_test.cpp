/*
 * Builds archives in memory with WriteZip and hands them to ReadZip, ExtractZip or InstallZip,
 * which answer with a ZipRead: the entries, or a one-word refusal. The tests go from a plain round
 * trip, over entries that sink the whole archive and bytes that are no sound archive, to unpacking
 * on disk and the progress told on the way. The cases on disk work inside a TempFolder, so that
 * what was written, and what must not have been, can be looked up there.
 */
#include "host/songs/zip_archive.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "tests/temp_folder.hpp"

namespace qlv::host {
namespace {

TEST(ZipArchive, ReadsBackWhatWasWrittenStoredOrDeflated) {
  const std::string big(5000, 'a');
  // The two flags after name and data mark a symbolic link and a deflated entry: the first two
  // entries are deflated, the third is stored.
  const std::string zip = WriteZip({{"song.ini", "title=Night Drive\n", false, true},
                                    {"music/loop.txt", big, false, true},
                                    {"stored.txt", "kept as it is", false, false}});
  const ZipRead read = ReadZip(zip, 1 << 20);
  ASSERT_FALSE(read.refusal) << *read.refusal;
  ASSERT_EQ(read.entries.size(), 3u);
  EXPECT_EQ(read.entries[0].name, "song.ini");
  EXPECT_EQ(read.entries[0].data, "title=Night Drive\n");
  EXPECT_EQ(read.entries[1].data, big);
  EXPECT_EQ(read.entries[2].data, "kept as it is");
}

TEST(ZipArchive, RefusesTheWholeArchiveForOneHostileEntry) {
  struct Case {
    const char* name;
    ZipWriteEntry entry;
    std::size_t limit;
    const char* refusal;
    std::size_t most_entries = kMostZipEntries;
  };
  // Depth decides about climbing: "notes/../../x" goes one folder down and two up, so it ends
  // above its start though it begins inside. The size case holds 4096 unpacked bytes against a
  // limit of 4000; one repeated letter deflates to far less, so the limit has to count unpacked
  // bytes. The last case allows one entry where the archive holds two.
  const Case cases[] = {
      {"an absolute path", {"/etc/passwd", "x", false, false}, 1 << 20, "absolute"},
      {"a drive letter", {"C:/boot.ini", "x", false, false}, 1 << 20, "absolute"},
      {"a backslash root", {"\\windows\\x", "x", false, false}, 1 << 20, "absolute"},
      {"climbing out", {"../../escape.txt", "x", false, false}, 1 << 20, "climbs"},
      {"climbing from inside", {"notes/../../x", "x", false, false}, 1 << 20, "climbs"},
      {"climbing with backslashes", {"a\\..\\..\\x", "x", false, false}, 1 << 20, "climbs"},
      {"a symbolic link", {"music.ogg", "/etc/passwd", true, false}, 1 << 20, "link"},
      {"larger than the limit",
       {"big.bin", std::string(4096, 'b'), false, true},
       4000,
       "too_large"},
      {"more entries than allowed", {"notes.txt", "x", false, false}, 1 << 20, "too_many", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The good entry comes first, so an empty list below means that what was already acceptable is
    // dropped too.
    const std::string zip = WriteZip({{"song.ini", "ok", false, true}, c.entry});
    const ZipRead read = ReadZip(zip, c.limit, c.most_entries);
    ASSERT_TRUE(read.refusal);
    EXPECT_EQ(*read.refusal, c.refusal);
    EXPECT_TRUE(read.entries.empty());
  }
}

TEST(ZipArchive, RefusesWhatIsNotAnArchiveOrIsDamaged) {
  EXPECT_EQ(ReadZip("", 100).refusal, "malformed");
  EXPECT_EQ(ReadZip(std::string(200, 'z'), 100).refusal, "malformed");
  std::string zip = WriteZip({{"song.ini", "title=x", false, false}});
  // Works only because the entry is stored: its text stands readable in the archive, and "title=x"
  // becomes "tXtle=x" with its length unchanged.
  zip[zip.find("title") + 1] = 'X';  // the stored data no longer matches its checksum
  EXPECT_EQ(ReadZip(zip, 1 << 20).refusal, "malformed");
  // Cut short: the directory points past the end.
  const std::string whole = WriteZip({{"song.ini", std::string(300, 'q'), false, false}});
  // The last 22 bytes are the ZIP end record when no archive comment follows. It survives the cut
  // and still gives the directory's old place, beyond the 122 bytes left. Only that there is a
  // refusal is checked, not its word.
  EXPECT_TRUE(ReadZip(whole.substr(0, 100) + whole.substr(whole.size() - 22), 1 << 20).refusal);
}

// A file that can't be opened reads as empty text, so a missing file fails a comparison with real
// content.
std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ZipArchive, ExtractsIntoItsFolderOrWritesNothingOfARefusedArchive) {
  const tests::TempFolder temp("qlv-zip");
  const std::filesystem::path into = temp.path() / "Song";
  const ZipRead read = ExtractZip(WriteZip({{"song.ini", "title=x", false, true},
                                            {"art/", "", false, false},
                                            {"art/banner.txt", "banner", false, true}}),
                                  into, 1 << 20);
  ASSERT_FALSE(read.refusal) << *read.refusal;
  EXPECT_EQ(FileText(into / "song.ini"), "title=x");
  EXPECT_EQ(FileText(into / "art" / "banner.txt"), "banner");

  const std::filesystem::path refused = temp.path() / "Refused";
  // The first entry could be written, yet not even the target folder may appear: the archive is
  // judged whole before anything is put on disk.
  const ZipRead hostile = ExtractZip(
      WriteZip({{"song.ini", "title=x", false, true}, {"../escape.txt", "x", false, false}}),
      refused, 1 << 20);
  EXPECT_EQ(hostile.refusal, "climbs");
  EXPECT_FALSE(std::filesystem::exists(refused));
  EXPECT_FALSE(std::filesystem::exists(temp.path() / "escape.txt"));

  // A file where a folder of the archive goes cannot be written over.
  std::ofstream(temp.path() / "Blocked") << "in the way";
  const ZipRead blocked = ExtractZip(WriteZip({{"song.ini", "title=x", false, true}}),
                                     temp.path() / "Blocked", 1 << 20);
  EXPECT_EQ(blocked.refusal, "unwritable");
  EXPECT_FALSE(blocked.error.empty());
}

TEST(ZipArchive, AnInstallTellsTheBytesWrittenAsItGoes) {
  const tests::TempFolder temp("qlv-zip");
  std::vector<std::pair<std::size_t, std::size_t>> heard;
  ZipInstall how;
  how.most_bytes = 1 << 20;
  how.progress = [&heard](std::size_t written, std::size_t total) {
    heard.emplace_back(written, total);
  };
  const ZipRead read = InstallZip(WriteZip({{"a.txt", "12345", false, true},
                                            {"b/", "", false, false},
                                            {"b/c.txt", "123", false, true}}),
                                  temp.path() / "Pack", how);
  ASSERT_FALSE(read.refusal) << *read.refusal;
  using Heard = std::vector<std::pair<std::size_t, std::size_t>>;
  // Each pair is bytes written so far and the unpacked total, 5 + 3 = 8. The folder entry "b/"
  // brings no call of its own.
  EXPECT_EQ(heard, (Heard{{5, 8}, {8, 8}}));
}

}  // namespace
}  // namespace qlv::host
