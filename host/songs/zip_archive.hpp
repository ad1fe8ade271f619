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
  // "too_many", "unsupported", or (extracting) "unwritable"; nothing when it was read.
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
// written so far for the caller to remove.
ZipRead ExtractZip(std::string_view bytes, const std::filesystem::path& folder,
                   std::size_t most_bytes, std::size_t most_entries = kMostZipEntries);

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
