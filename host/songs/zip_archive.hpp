#pragma once
// Song archives (ZIP), read and written with libzip: a song fetched for a play link comes as one,
// and so will the songs of the remote profiles and the online library.
//
// An archive from outside is taken whole or not at all. Every entry is checked before anything
// is given back or written: a name that is absolute or climbs out of the archive's folder with
// "..", a link, more entries or more bytes than the caps allow, an encrypted entry or one packed
// in a way that cannot be read refuses the archive whole, and the refusal says why and names the
// entry. A damaged entry (its checksum or its size not as its directory says) refuses it too.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlv::host {

// The most entries an archive may hold, folders included.
inline constexpr std::size_t kMostZipEntries = 4096;

struct ZipEntry {
  std::string name;  // with "/" between folders
  bool folder = false;
  std::string data;
};

struct ZipRead {
  std::vector<ZipEntry> entries;
  // Why the archive was refused: "malformed", "absolute", "climbs", "link", "too_large",
  // "too_many", "unsupported", (extracting) "unwritable", or (installing) "digest" and "unwanted";
  // nothing when it was read.
  std::optional<std::string> refusal;
  std::string entry;  // the entry that was refused
  std::string error;  // what the file system said, for "unwritable"
};

// The archive's entries, in its order, when it holds at most `most_bytes` unpacked and at most
// `most_entries` entries.
ZipRead ReadZip(std::string_view bytes, std::size_t most_bytes,
                std::size_t most_entries = kMostZipEntries);

// Reads the archive as ReadZip does, then writes each entry into `folder` (made when missing),
// each file through WriteFileAtomically, none outside the folder. Nothing is written for a
// refused archive; a file that cannot be written ends it with "unwritable", leaving what was
// written so far for the caller to remove. `progress`, when given, hears the bytes written so far
// and the bytes to write in all after each file (on the calling thread).
using ZipProgress = std::function<void(std::size_t written, std::size_t total)>;
ZipRead ExtractZip(std::string_view bytes, const std::filesystem::path& folder,
                   std::size_t most_bytes, std::size_t most_entries = kMostZipEntries,
                   const ZipProgress& progress = {});

// The one way an archive from outside becomes a folder on the device. With a digest, the archive's
// SHA-256 must be it (64 lower-case hexadecimal digits) or it is refused as "digest" before it is
// read. It is then read as ReadZip does and written whole into a hidden staging folder beside
// `target`, and only then swapped in for the folder there before (kept aside until the new one has
// its name, put back when the swap fails): a refused archive, or one that cannot be written,
// leaves `target` as it was and nothing beside it. `wanted`, when given, sees the entries before
// the swap: false refuses the archive as "unwanted".
struct ZipInstall {
  std::size_t most_bytes = 0;
  std::size_t most_entries = kMostZipEntries;
  std::optional<std::string> sha256{};
  std::function<bool(const ZipRead&)> wanted{};
  ZipProgress progress{};  // as ExtractZip's, while the staging folder is written
};
ZipRead InstallZip(std::string_view bytes, const std::filesystem::path& target,
                   const ZipInstall& how);

struct ZipWriteEntry {
  std::string name;
  std::string data;
  // The entry is a symbolic link (its data the target), as a unix archiver writes one.
  bool link = false;
  bool deflate = true;
};
std::string WriteZip(const std::vector<ZipWriteEntry>& entries);
// Every regular file of the folder (not those below it), deflated, by its name.
std::vector<ZipWriteEntry> FolderEntries(const std::filesystem::path& folder);

}  // namespace qlv::host
