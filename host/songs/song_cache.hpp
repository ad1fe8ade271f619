#pragma once
// The library cache: what a scan of the songs folder found, kept in the save folder so that a
// later start reads one file instead of every song file. Its format is docs/song-cache.md.
//
// A song's entry is keyed by its folder ("Group/Song") and its song file's size, modification
// time and a hash of its text; a cache that does not read whole (missing, truncated, another
// version, another songs folder, a wrong checksum, any record that does not decode) gives
// nothing and is never trusted in part.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/songs.hpp"

namespace qlv::host {

// Where the cache lives, and the format's version: a cache of another version is rebuilt.
inline constexpr const char* kSongCachePath = "/Save/Cache/Songs.cache";
inline constexpr std::uint32_t kSongCacheVersion = 4;

// What a song file was when it was read.
struct SongStamp {
  std::uint64_t size = 0;
  std::int64_t mtime_ns = 0;  // its modification time, nanoseconds since the epoch
  std::uint64_t text_hash = 0;
  bool operator==(const SongStamp&) const = default;
};

// One song folder as a scan left it: the song's summary (its charts without their notes), or
// why it was skipped.
struct CachedSong {
  std::string_view dir;  // "Group/Song", one of the cache's texts
  SongStamp stamp;
  Song* song = nullptr;      // in the cache's storage; null when the song was skipped
  std::string_view skipped;  // why, when it was
};

// What a cache's songs are made of: the songs themselves, made together in one piece, and the
// texts they read (each kept once, however many songs share it). Whoever keeps the songs keeps
// this as long.
struct CacheStorage {
  std::vector<Song> songs;         // by record; a skipped folder's stays empty
  std::vector<std::string> table;  // the cache's table of texts
  std::vector<std::string> dirs;   // each record's "Group/Song"
};

struct SongCache {
  std::string songs_folder;        // the real folder the songs were read from
  std::int64_t scanned_at_ns = 0;  // when the scan looked at the files
  std::vector<CachedSong> songs;
  std::unique_ptr<CacheStorage> storage;
};

// The 64-bit FNV-1a hash of a text: the stamp's hash of a song file.
std::uint64_t TextHash(std::string_view text);
// The cache's checksum of its bytes (docs/song-cache.md): pieces of 1 MiB hashed apiece, on the
// workers, and the pieces' hashes hashed in order.
std::uint64_t CacheChecksum(std::string_view bytes);

// One song folder to write: its summary, or why it was skipped.
struct CacheRecord {
  std::string_view dir;
  SongStamp stamp;
  const Song* song = nullptr;
  std::string_view skipped;
};
std::string EncodeSongCache(std::string_view songs_folder, std::int64_t scanned_at_ns,
                            const std::vector<CacheRecord>& records);
// The same bytes handed to `write` in order, a stretch of about a mebibyte at a time, so that
// the whole cache is never in memory at once; false when a write was (the rest is still made).
bool EncodeSongCache(std::string_view songs_folder, std::int64_t scanned_at_ns,
                     const std::vector<CacheRecord>& records,
                     const std::function<bool(std::string_view)>& write);
// Nothing, with `why` set, for bytes that are not a whole cache of this version. `done`, when
// given, is called with each stretch of the bytes once it is decoded and not looked at again
// (from the workers, several at once), so that their memory can go as the songs are made.
std::optional<SongCache> DecodeSongCache(
    std::string_view bytes, std::string* why = nullptr,
    const std::function<void(std::string_view)>& done = nullptr);

}  // namespace qlv::host
