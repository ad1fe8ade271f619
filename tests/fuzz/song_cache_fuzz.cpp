// The library cache's reader on any bytes, as the song library reads the cache file. The
// checksum is put right first, so that what follows it is reached; a cache that reads is
// written again and must read back to the same songs, and be written the same way again.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/songs/song_cache.hpp"
#include "tests/fuzz/fuzz_check.hpp"

namespace {

using qlv::host::CachedSong;
using qlv::host::CacheRecord;
using qlv::host::SongCache;

std::vector<CacheRecord> RecordsOf(const SongCache& cache) {
  std::vector<CacheRecord> records;
  for (const CachedSong& s : cache.songs) records.push_back({s.dir, s.stamp, s.song, s.skipped});
  return records;
}

std::string Encoded(const SongCache& cache) {
  return qlv::host::EncodeSongCache(cache.songs_folder, cache.scanned_at_ns, RecordsOf(cache));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (bytes.size() >= 8) {
    const std::uint64_t sum =
        qlv::host::CacheChecksum(std::string_view(bytes).substr(0, bytes.size() - 8));
    for (int i = 0; i < 8; ++i) bytes[bytes.size() - 8 + i] = static_cast<char>(sum >> (8 * i));
  }
  std::string why;
  const auto cache = qlv::host::DecodeSongCache(bytes, &why);
  if (!cache) {
    if (why.empty()) FuzzCheckFailed("a refused cache without a reason");
    return 0;
  }
  for (const CachedSong& s : cache->songs)
    if ((s.song == nullptr) == s.skipped.empty())
      FuzzCheckFailed("a record that is neither a song nor a skipped folder");
  const std::string written = Encoded(*cache);
  const auto again = qlv::host::DecodeSongCache(written, &why);
  if (!again) FuzzCheckFailed("a cache written from a read one does not read: " + why);
  if (again->songs_folder != cache->songs_folder || again->scanned_at_ns != cache->scanned_at_ns ||
      again->songs.size() != cache->songs.size())
    FuzzCheckFailed("a cache read back has other songs");
  for (std::size_t i = 0; i < cache->songs.size(); ++i) {
    const CachedSong& a = cache->songs[i];
    const CachedSong& b = again->songs[i];
    if (a.dir != b.dir || !(a.stamp == b.stamp) || a.skipped != b.skipped ||
        (a.song == nullptr) != (b.song == nullptr))
      FuzzCheckFailed("song " + std::string(a.dir) + " read back differently");
    if (a.song && (a.song->title != b.song->title || a.song->steps.size() != b.song->steps.size()))
      FuzzCheckFailed("song " + std::string(a.dir) + " read back with other facts");
  }
  if (Encoded(*again) != written) FuzzCheckFailed("a cache read back writes differently");
  return 0;
}
