#pragma once
// Songs listed before they are downloaded: the marker the library service leaves in such a
// song's folder ("Quorlavine.remote": its music file's path and each file still to come), and
// the fetch of such a song's music file alone, for its preview where the game keeps no library
// of its own.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/fetch.hpp"

namespace qlv {
struct Song;
}

namespace qlv::library {

struct LibraryContext;

// What the marker holds.
struct RemoteSongMarker {
  std::string music;
  std::vector<FetchItem> files;  // each with its url, sha256, size and path; no target yet
};

// The song folder's marker: `song_root` (a folder's path ending in "/") and the marker's name.
std::string MarkerPath(std::string_view song_root);
// The marker read from its text; nothing for a text that is empty, not JSON or not an object.
// Entries that are not objects are left out.
std::optional<RemoteSongMarker> ReadMarker(std::string_view text);

// Brings a listed song's music file, and nothing else, then calls `done` once: true when the
// song has its music. A file already in place counts only when its size and its checksum both
// match; the song is then read again from its folder.
void FetchMusic(const LibraryContext& cx, const Song& song, std::function<void(bool ok)> done);

}  // namespace qlv::library
