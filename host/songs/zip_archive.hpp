#pragma once
// ZIP archives read and written with zlib: a song fetched for a play link comes as one. Reading
// checks every entry before anything is given back: an entry whose name is absolute, climbs out
// of the archive's folder with "..", is a link, or would make the whole larger than a set limit
// refuses the archive whole. Only stored and deflated entries are read.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlv::host {

struct ZipEntry {
  std::string name;  // with "/" between folders
  bool folder = false;
  std::string data;
};

struct ZipRead {
  std::vector<ZipEntry> entries;
  // Why the archive was refused: "malformed", "absolute", "climbs", "link", "too_large",
  // "unsupported"; nothing when it was read.
  std::optional<std::string> refusal;
  std::string entry;  // the entry that was refused
};

ZipRead ReadZip(std::string_view bytes, std::size_t most_bytes);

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
