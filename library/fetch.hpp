#pragma once
// One file fetched with its checksum verified: downloaded beside the file it replaces, its
// SHA-256 checked, then renamed over it, so a failed or wrong download leaves the old file as it
// was. A listed song's music comes this way where the game keeps no library of its own.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qlv {
class HttpTransfer;
}

namespace qlv::library {

struct LibraryContext;

// One file to fetch.
struct FetchItem {
  std::string url;        // where it downloads from
  std::string sha256;     // its SHA-256, 64 lower-case hexadecimal digits
  std::int64_t size = 0;  // its size in bytes (the caller's own; the fetch does not read it)
  std::string path;       // its path inside its song folder, as the failure sentences name it
  std::string target;     // where it belongs: the song folder followed by `path`
};

// Bytes received so far.
using FetchProgress = std::function<void(std::int64_t received)>;
// Called once: true, or false with a sentence.
using FetchDone = std::function<void(bool ok, const std::string& why)>;

// An item whose digest is not a SHA-256 (platform/plain_path.hpp), whose path is not a plain
// relative one, or whose target is not that path inside a song folder is refused unasked.
// Starts the fetch and gives the transfer under way (none when it ended at once: a refused item,
// or no HTTP client). `done` may come before this returns only for a refused item.
std::shared_ptr<HttpTransfer> Fetch(const LibraryContext& cx, const FetchItem& item,
                                    FetchProgress progress, FetchDone done);

}  // namespace qlv::library
