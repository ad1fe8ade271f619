#include "host/songs/song_cache.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "host/files/file_system.hpp"
#include "host/log.hpp"
#include "host/songs/generated_library.hpp"
#include "host/songs/song_library.hpp"
#include "tests/temp_folder.hpp"

namespace qlv::host {
namespace {
namespace fs = std::filesystem;

constexpr std::size_t kSongs = 60;  // two groups

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A generated songs folder and a save folder; each start is a new library over them.
class LibraryCache : public ::testing::Test {
 protected:
  LibraryCache() { EXPECT_TRUE(WriteGeneratedSongsFolder(songs_dir(), kSongs)); }
  fs::path songs_dir() const { return dir_.path() / "Songs"; }
  fs::path cache_file() const { return dir_.path() / "Save" / "Cache" / "Songs.cache"; }

  struct Start {
    HostFileSystem files;
    HostLog log;
    HostSongLibrary songs{files, log};
    Start(const fs::path& root) {
      fs::create_directories(root / "Save");
      files.mount("/Save", root / "Save");
      files.mount("/Songs", root / "Songs");
      songs.load();
    }
  };
  std::unique_ptr<Start> start() { return std::make_unique<Start>(dir_.path()); }

  // What a start's library holds, song by song, as a text to compare whole.
  static std::string Summary(const HostSongLibrary& songs) {
    std::string out;
    for (const Song* s : songs.songs()) {
      out += s->dir + "|" + s->title + "|" + s->artist + "|" + s->banner + "|" +
             std::to_string(s->display_bpm_low) + "|" + std::to_string(s->last_second);
      for (const Steps& st : s->steps)
        out += "|" + st.difficulty + ":" + std::to_string(st.meter) + ":" + st.hash + ":" +
               std::to_string(st.radar.taps_and_holds) + ":" + std::to_string(st.radar.mines);
      out += "\n";
    }
    return out;
  }

  tests::TempFolder dir_{"qlv-song-cache"};
};

TEST_F(LibraryCache, ALaterStartReadsTheCacheAndOnlyTheChangedSongs) {
  const auto first = start();
  ASSERT_EQ(first->songs.songs().size(), kSongs);
  EXPECT_FALSE(first->songs.last_load().cache_used);
  EXPECT_EQ(first->songs.last_load().parsed, kSongs);
  EXPECT_TRUE(first->songs.last_load().cache_written);
  const std::string summary = Summary(first->songs);

  const auto second = start();
  EXPECT_TRUE(second->songs.last_load().cache_used);
  EXPECT_EQ(second->songs.last_load().parsed, 0u);
  EXPECT_FALSE(second->songs.last_load().cache_written);  // nothing changed
  EXPECT_TRUE(Summary(second->songs) == summary);

  // A chart from the cache has no notes until it is played or previewed; then it has them all,
  // with the song's timing and the chart's analysis, as a first scan would have read them.
  const Song& song = *second->songs.songs()[3];
  const Steps& chart = song.steps[1];
  EXPECT_TRUE(chart.notes.empty());
  second->songs.read_notes(chart);
  const Steps& scanned = first->songs.songs()[3]->steps[1];
  first->songs.read_notes(scanned);
  EXPECT_GT(chart.notes.size(), 0u);
  EXPECT_EQ(chart.notes.size(), scanned.notes.size());
  ASSERT_NE(second->songs.analysis(chart), nullptr);
  EXPECT_EQ(second->songs.analysis(chart)->notes_per_measure.size(), 6u);
  ASSERT_NE(second->songs.timing(song), nullptr);
  EXPECT_EQ(second->songs.timing(song)->lowest_bpm(), song.display_bpm_low);

  // A song changed, one added, one removed: those are read, the rest come from the cache.
  const fs::path changed = songs_dir() / first->songs.songs()[5]->dir.str() / "song.ini";
  std::string text = ReadAll(changed);
  text.replace(text.find("Meter="), 7, "Meter=9");
  WriteAll(changed, text);
  fs::copy(songs_dir() / first->songs.songs()[6]->dir.str(),
           songs_dir() / "Generated Pack 0" / "Zed", fs::copy_options::recursive);
  fs::remove_all(songs_dir() / first->songs.songs()[7]->dir.str());
  const auto third = start();
  EXPECT_TRUE(third->songs.last_load().cache_used);
  EXPECT_EQ(third->songs.last_load().parsed, 2u);
  EXPECT_TRUE(third->songs.last_load().cache_written);
  EXPECT_EQ(third->songs.songs().size(), kSongs);
  EXPECT_EQ(third->songs.find(first->songs.songs()[5]->dir)->steps[0].meter, 9);
  EXPECT_NE(third->songs.find("Generated Pack 0/Zed"), nullptr);
  EXPECT_EQ(third->songs.find(first->songs.songs()[7]->dir), nullptr);
  // And the cache it wrote is what a fourth start reads whole.
  const auto fourth = start();
  EXPECT_EQ(fourth->songs.last_load().parsed, 0u);
  EXPECT_TRUE(Summary(fourth->songs) == Summary(third->songs));
}

// However the cache is damaged, a start reads the songs as a first scan does, says why the
// cache was not used, and leaves a whole cache behind.
TEST_F(LibraryCache, ADamagedCacheIsRebuiltAndNeverTrusted) {
  const std::string summary = Summary(start()->songs);
  const std::string good = ReadAll(cache_file());
  ASSERT_GT(good.size(), 1000u);
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;  // of the bytes; none: the file is removed
    const char* logged;                        // what the log says of the cache; "" none
  };
  const std::vector<Case> cases = {
      {"missing", nullptr, ""},
      {"empty", [](std::string& b) { b = std::string(); }, "not a library cache"},
      {"truncated to half", [](std::string& b) { b.resize(b.size() / 2); }, "checksum"},
      {"truncated by one byte", [](std::string& b) { b.pop_back(); }, "checksum"},
      {"a byte after the end", [](std::string& b) { b += 'x'; }, "checksum"},
      {"another version",
       [](std::string& b) {
         b[8] = 99;
         const std::uint64_t sum = CacheChecksum(std::string_view(b).substr(0, b.size() - 8));
         std::memcpy(b.data() + b.size() - 8, &sum, 8);
       },
       "another version"},
      {"garbage", [](std::string& b) { b = std::string(b.size(), '\x5a'); }, "not a library cache"},
      {"a flipped byte in a record", [](std::string& b) { b[b.size() / 3] ^= 0x40; }, "checksum"},
      {"cut short, the checksum made right",
       [](std::string& b) {
         b.resize(b.size() - 40);
         const std::uint64_t sum = CacheChecksum(b);
         b.append(reinterpret_cast<const char*>(&sum), 8);
       },
       "runs past its end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = good;
    if (c.damage) {
      c.damage(bytes);
      WriteAll(cache_file(), bytes);
    } else {
      fs::remove(cache_file());
    }
    const auto again = start();
    EXPECT_FALSE(again->songs.last_load().cache_used);
    EXPECT_EQ(again->songs.last_load().parsed, kSongs);
    EXPECT_TRUE(Summary(again->songs) == summary);
    if (*c.logged) {
      EXPECT_TRUE(again->log.contains(LogLevel::Warn, c.logged));
    }
    EXPECT_TRUE(again->songs.last_load().cache_written);
    const std::optional<SongCache> rebuilt = DecodeSongCache(ReadAll(cache_file()));
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(rebuilt->songs.size(), kSongs);
  }
}

// Bytes changed anywhere, with a checksum that matches them, never crash the reader: it gives
// a cache or nothing, and a start over them still lists every song.
// What the decoder says it is done with is never looked at again: each stretch is overwritten
// as soon as it is reported, and the songs come out the same. The stretches are the table and
// the records, apart and inside the bytes.
TEST_F(LibraryCache, BytesTheDecoderIsDoneWithAreNotLookedAtAgain) {
  start();
  const std::string good = ReadAll(cache_file());
  const std::optional<SongCache> plain = DecodeSongCache(good);
  ASSERT_TRUE(plain);
  std::string scribbled = good;
  std::mutex lock;
  std::vector<std::pair<std::size_t, std::size_t>> stretches;
  const std::optional<SongCache> read =
      DecodeSongCache(scribbled, nullptr, [&](std::string_view done) {
        ASSERT_GE(done.data(), scribbled.data());
        ASSERT_LE(done.data() + done.size(), scribbled.data() + scribbled.size());
        const auto at = static_cast<std::size_t>(done.data() - scribbled.data());
        std::memset(scribbled.data() + at, 0xa5, done.size());
        const std::lock_guard<std::mutex> hold(lock);
        stretches.emplace_back(at, done.size());
      });
  ASSERT_TRUE(read);
  ASSERT_EQ(read->songs.size(), plain->songs.size());
  for (std::size_t i = 0; i < plain->songs.size(); ++i) {
    EXPECT_EQ(read->songs[i].dir, plain->songs[i].dir);
    ASSERT_EQ(read->songs[i].song != nullptr, plain->songs[i].song != nullptr);
    if (plain->songs[i].song) {
      EXPECT_EQ(read->songs[i].song->title, plain->songs[i].song->title);
      EXPECT_EQ(read->songs[i].song->steps.size(), plain->songs[i].song->steps.size());
    }
  }
  std::sort(stretches.begin(), stretches.end());
  std::size_t covered = 0;
  for (std::size_t i = 0; i < stretches.size(); ++i) {
    if (i > 0) {
      EXPECT_LE(stretches[i - 1].first + stretches[i - 1].second, stretches[i].first);
    }
    covered += stretches[i].second;
  }
  EXPECT_GT(covered, good.size() * 9 / 10);
}

TEST_F(LibraryCache, AnyChangedByteWithItsChecksumIsReadSafely) {
  start();
  const std::string good = ReadAll(cache_file());
  for (std::size_t at = 12; at + 8 < good.size(); at += 7) {
    std::string b = good;
    b[at] = static_cast<char>(b[at] ^ (at % 2 ? 0xff : 0x80));
    const std::uint64_t sum = CacheChecksum(std::string_view(b).substr(0, b.size() - 8));
    std::memcpy(b.data() + b.size() - 8, &sum, 8);
    const std::optional<SongCache> read = DecodeSongCache(b);
    if (read) {
      EXPECT_LE(read->songs.size(), kSongs);
    }
  }
  std::string b = good;
  b[good.size() / 2] ^= 0x11;
  const std::uint64_t sum = CacheChecksum(std::string_view(b).substr(0, b.size() - 8));
  std::memcpy(b.data() + b.size() - 8, &sum, 8);
  WriteAll(cache_file(), b);
  EXPECT_EQ(start()->songs.songs().size(), kSongs);
}

// A cache handed on a stretch at a time, so that it is never whole in memory, is the very cache
// made whole: stretches of at most the checksum's piece, whose checksum the decoder takes. A
// stretch that cannot be written makes the whole write fail.
TEST(CacheInStretches, IsTheCacheMadeWhole) {
  const GeneratedSongLibrary library(20000);
  std::vector<CacheRecord> records;
  for (const Song* s : library.songs())
    records.push_back({s->dir, {s->dir.size(), 1, s->title.size()}, s, {}});
  records.push_back({"Broken Pack/Song", {1, 2, 3}, nullptr, "it does not read"});
  const std::string whole = EncodeSongCache("/songs", 42, records);
  std::string streamed;
  std::size_t stretches = 0, longest = 0;
  ASSERT_TRUE(EncodeSongCache("/songs", 42, records, [&](std::string_view bytes) {
    ++stretches;
    longest = std::max(longest, bytes.size());
    streamed.append(bytes);
    return true;
  }));
  EXPECT_GT(stretches, 2u);
  EXPECT_LE(longest, std::size_t{1} << 20);
  EXPECT_TRUE(streamed == whole);
  std::string why;
  const std::optional<SongCache> read = DecodeSongCache(streamed, &why);
  ASSERT_TRUE(read) << why;
  ASSERT_EQ(read->songs.size(), records.size());
  EXPECT_EQ(read->songs[7].song->title, library.songs()[7]->title);
  EXPECT_EQ(read->songs.back().skipped, "it does not read");

  std::size_t tried = 0;
  EXPECT_FALSE(
      EncodeSongCache("/songs", 42, records, [&](std::string_view) { return ++tried != 2; }));
}

// The songs a first scan reads keep each text once per group, however many of its songs and
// charts share it, and read as the cache's songs do.
TEST_F(LibraryCache, TheTextsTheSongsOfAGroupShareAreKeptOnce) {
  const auto first = start();
  const Song& a = *first->songs.find("Generated Pack 0/Song 1");
  const Song& b = *first->songs.find("Generated Pack 0/Song 2");
  ASSERT_EQ(a.steps[0].author_credit, "Generated");
  EXPECT_EQ(&a.steps[0].author_credit.str(), &a.steps[1].author_credit.str());
  EXPECT_EQ(&a.steps[0].author_credit.str(), &b.steps[0].author_credit.str());
  EXPECT_EQ(&a.group.str(), &b.group.str());
  EXPECT_EQ(a.steps.capacity(), a.steps.size());
  EXPECT_TRUE(Summary(start()->songs) == Summary(first->songs));
}

// A cache entry whose stamp no longer matches is read again; one for another songs folder is
// not used at all.
TEST_F(LibraryCache, AStaleEntryOrAnotherFolderIsReadAgain) {
  const std::string summary = Summary(start()->songs);
  // The same size, another text, another time: the stamp says it changed.
  const fs::path file = songs_dir() / "Generated Pack 1" / "Song 50" / "song.ini";
  std::string text = ReadAll(file);
  text.replace(text.find("Title="), 7, "Title=Q");
  WriteAll(file, text);
  fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::minutes(10));
  const auto stale = start();
  EXPECT_EQ(stale->songs.last_load().parsed, 1u);
  EXPECT_EQ(stale->songs.find("Generated Pack 1/Song 50")->title[0], 'Q');

  // The same songs under another folder: the cache names the folder it was made for.
  fs::rename(songs_dir(), dir_.path() / "Elsewhere");
  HostFileSystem files;
  HostLog log;
  HostSongLibrary songs{files, log};
  files.mount("/Save", dir_.path() / "Save");
  files.mount("/Songs", dir_.path() / "Elsewhere");
  songs.load();
  EXPECT_FALSE(songs.last_load().cache_used);
  EXPECT_EQ(songs.last_load().parsed, kSongs);
  EXPECT_TRUE(log.contains(LogLevel::Warn, "another songs folder"));
}

}  // namespace
}  // namespace qlv::host
