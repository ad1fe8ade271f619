/*
 * Unpacks ZIP bytes into memory or onto disk and packs entries back into ZIP bytes. The reading
 * side is layered: InstallZip checks the digest and calls ExtractZip, which calls ReadZip, so
 * nothing reaches the disk until the whole archive has been unpacked in memory. One ZipRead
 * travels back up through these layers, and a set refusal stops the work at each of them. ReadZip
 * passes over the directory first and the data second, so names, kinds and sizes are settled
 * before anything is unpacked. Writing stores unix modes in the same attribute bits that reading
 * tests for links.
 */
#include "host/songs/zip_archive.hpp"

#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

#include "host/files/atomic_file.hpp"
#include "host/files/file_system.hpp"

namespace qlv::host {
namespace {

namespace fs = std::filesystem;

// Unix mode bits in octal: the mask keeps the file type, 012 marks a symbolic link, and 0100644 is
// a regular file its owner may write and others may read.
constexpr std::uint32_t kUnixLinkMode = 0120000;
constexpr std::uint32_t kUnixTypeMask = 0170000;
constexpr std::uint32_t kUnixFileMode = 0100644;

// Discarding closes the archive without writing anything back, and frees the source the archive
// took over when it was opened.
struct CloseArchive {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, CloseArchive>;

ZipRead Refuse(std::string why, std::string entry = {}) {
  ZipRead read;
  read.refusal = std::move(why);
  read.entry = std::move(entry);
  return read;
}

// Why a name cannot stand inside the archive's folder, or nothing.
std::optional<std::string> NameProblem(const std::string& name) {
  if (name.empty()) return "malformed";
  if (name.find('\0') != std::string::npos) return "malformed";
  if (name.front() == '/' || name.front() == '\\') return "absolute";
  if (name.size() >= 2 && name[1] == ':') return "absolute";
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0) return "climbs";
    start = end + 1;
  }
  return std::nullopt;
}

// The whole of an entry's data, exactly as long as its directory says, its checksum checked as
// the last byte is read; nothing when it is not so.
std::optional<std::string> ReadEntry(zip_t* archive, zip_uint64_t index, zip_uint64_t size) {
  zip_file_t* file = zip_fopen_index(archive, index, 0);
  if (!file) return std::nullopt;
  std::string data(size, '\0');
  zip_uint64_t got = 0;
  bool whole = true;
  while (got < size) {
    const zip_int64_t n = zip_fread(file, data.data() + got, size - got);
    if (n <= 0) {
      whole = false;
      break;
    }
    got += static_cast<zip_uint64_t>(n);
  }
  char more = 0;
  // This extra read must find the end of the data. One more byte means the entry is longer than
  // listed, and a negative result is how libzip reports a checksum that does not match. It runs
  // for an empty entry too, whose loop above is skipped.
  if (whole && zip_fread(file, &more, 1) != 0) whole = false;  // longer than it said, or damaged
  if (zip_fclose(file) != 0) whole = false;
  if (!whole) return std::nullopt;
  return data;
}

}  // namespace

ZipRead ReadZip(std::string_view bytes, std::size_t most_bytes, std::size_t most_entries) {
  if (bytes.empty()) return Refuse("malformed");  // which libzip would open as a new archive
  zip_error_t error;
  zip_error_init(&error);
  // The 0 leaves the bytes owned by the caller: libzip reads them in place, so they must outlive
  // the archive. The results are copies and do not depend on them.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_error_fini(&error);
  if (!source) return Refuse("malformed");
  zip_error_init(&error);
  Archive archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
  zip_error_fini(&error);
  if (!archive) {
    // A failed open leaves the source with us; after a successful one the archive owns it, and
    // freeing it here as well would free it twice.
    zip_source_free(source);
    return Refuse("malformed");
  }
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  if (count < 0) return Refuse("malformed");
  if (static_cast<std::size_t>(count) > most_entries) return Refuse("too_many");

  // Every entry is looked at before any is read.
  struct Listed {
    std::string name;
    zip_uint64_t size = 0;
  };
  std::vector<Listed> listed;
  listed.reserve(static_cast<std::size_t>(count));
  std::size_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive.get(), index, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
        !(st.valid & ZIP_STAT_SIZE))
      return Refuse("malformed");
    // Copied, since the name in the stat belongs to the archive.
    std::string name = st.name;
    if (const auto problem = NameProblem(name)) return Refuse(*problem, name);
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // For an entry made on unix the upper 16 bits of the attributes hold its mode: 0120777 masked
    // with 0170000 gives 0120000, a link.
    if (zip_file_get_external_attributes(archive.get(), index, 0, &system, &attributes) == 0 &&
        system == ZIP_OPSYS_UNIX && ((attributes >> 16) & kUnixTypeMask) == kUnixLinkMode)
      return Refuse("link", name);
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
      return Refuse("unsupported", name);
    if (!(st.valid & ZIP_STAT_COMP_METHOD) ||
        (st.comp_method != ZIP_CM_STORE &&
         !zip_compression_method_supported(static_cast<zip_int32_t>(st.comp_method), 0)))
      return Refuse("unsupported", name);
    // Compared by subtraction so that a huge listed size cannot overflow the sum. The total never
    // passes the cap, so the difference cannot wrap: with a cap of 100 and 60 counted, an entry of
    // 50 is over the 40 left.
    if (st.size > most_bytes - total) return Refuse("too_large", name);
    total += static_cast<std::size_t>(st.size);
    listed.push_back({std::move(name), st.size});
  }

  ZipRead read;
  read.entries.reserve(listed.size());
  for (std::size_t i = 0; i < listed.size(); ++i) {
    Listed& l = listed[i];
    // The position in the list is also the index in the archive, because the first pass lists
    // every entry in order or refuses.
    auto data = ReadEntry(archive.get(), i, l.size);
    // Refuse starts a fresh ZipRead, so the entries already unpacked are dropped with the old one.
    if (!data) return Refuse("malformed", l.name);
    // A trailing separator marks a folder. The name is not empty, as NameProblem refused those, so
    // it has a last character.
    const bool folder = l.name.back() == '/' || l.name.back() == '\\';
    for (char& c : l.name)
      if (c == '\\') c = '/';
    read.entries.push_back({std::move(l.name), folder, std::move(*data)});
  }
  return read;
}

ZipRead ExtractZip(std::string_view bytes, const fs::path& folder, std::size_t most_bytes,
                   std::size_t most_entries, const ZipProgress& progress) {
  ZipRead read = ReadZip(bytes, most_bytes, most_entries);
  if (read.refusal) return read;
  // Copies the entry's name before moving the result out, since the entry lives inside that
  // result.
  auto unwritable = [&](const ZipEntry& e, std::string error) {
    read.refusal = "unwritable";
    read.entry = e.name;
    read.error = std::move(error);
    return std::move(read);
  };
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec || !fs::is_directory(folder)) {
    read.refusal = "unwritable";
    read.error = ec ? ec.message() : "not a folder";
    return read;
  }
  // Summed beforehand so progress has a fixed end: files of 10 and 30 bytes report 10 of 40, then
  // 40 of 40.
  std::size_t total = 0, written = 0;
  for (const ZipEntry& e : read.entries) total += e.data.size();
  for (const ZipEntry& e : read.entries) {
    // The names were checked: each stands inside the folder.
    const fs::path path = folder / fs::path(e.name).lexically_normal();
    if (e.folder) {
      fs::create_directories(path, ec);
      if (ec) return unwritable(e, ec.message());
      continue;
    }
    std::string error;
    if (!WriteFileAtomically(path, e.data, &error, folder)) return unwritable(e, error);
    written += e.data.size();
    if (progress) progress(written, total);
  }
  return read;
}

ZipRead InstallZip(std::string_view bytes, const fs::path& target, const ZipInstall& how) {
  if (how.sha256 && Sha256Hex(bytes) != *how.sha256) {
    ZipRead refused;
    refused.refusal = "digest";
    return refused;
  }
  const fs::path parent = target.parent_path();
  const std::string name = target.filename().string();
  // For "Songs/Pack" these are "Songs/.Pack.staging" and "Songs/.Pack.old". Being in the same
  // parent lets the swap be done with renames. Leftovers are removed first: extraction would add
  // to an old staging folder, and a folder cannot be renamed onto one that still has files.
  const fs::path staging = parent / ("." + name + ".staging");
  const fs::path aside = parent / ("." + name + ".old");
  std::error_code ec;
  fs::remove_all(staging, ec);
  fs::remove_all(aside, ec);
  ZipRead read = ExtractZip(bytes, staging, how.most_bytes, how.most_entries, how.progress);
  // Asked only about an archive that was read and written whole; a refusal here goes through the
  // same removal of the staging folder.
  if (!read.refusal && how.wanted && !how.wanted(read)) read.refusal = "unwanted";
  if (read.refusal) {
    fs::remove_all(staging, ec);
    return read;
  }
  // The status of the name itself, not of what a link points to, so a dangling link also counts as
  // there. A missing target may leave an error in ec, which must be cleared or the swap below
  // would be taken as failed.
  const bool had = fs::exists(fs::symlink_status(target, ec));
  ec.clear();
  if (had) fs::rename(target, aside, ec);
  if (!ec) fs::rename(staging, target, ec);
  if (ec) {
    read.refusal = "unwritable";
    read.entry.clear();
    read.error = ec.message();
    std::error_code back;
    // The target is missing here only when it was moved aside and the second rename failed. When
    // the first rename failed it still stands and must be left alone.
    if (had && !fs::exists(fs::symlink_status(target, back))) fs::rename(aside, target, back);
    fs::remove_all(staging, back);
    return read;
  }
  fs::remove_all(aside, ec);
  return read;
}

std::string WriteZip(const std::vector<ZipWriteEntry>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_error_fini(&error);
  if (!target) return {};
  zip_error_init(&error);
  zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
  zip_error_fini(&error);
  if (!archive) {
    zip_source_free(target);
    return {};
  }
  zip_source_keep(target);  // the archive is read back from it once closed
  for (const ZipWriteEntry& e : entries) {
    // The data is borrowed, not copied, and is read when the archive is closed, so the entries
    // must stay unchanged until then.
    zip_source_t* data = zip_source_buffer(archive, e.data.data(), e.data.size(), 0);
    if (!data) continue;
    // With the overwrite flag a later entry of the same name replaces the earlier one.
    const zip_int64_t index =
        zip_file_add(archive, e.name.c_str(), data, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
      zip_source_free(data);
      continue;
    }
    const auto at = static_cast<zip_uint64_t>(index);
    // Links and empty entries are stored as they are, whatever the entry asks for.
    const bool deflate = e.deflate && !e.link && !e.data.empty();
    zip_set_file_compression(archive, at, deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 9);
    // The mode goes in the upper 16 bits, where ReadZip looks, so a link written here is refused
    // when read back there.
    zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX,
                                     (e.link ? kUnixLinkMode | 0777 : kUnixFileMode) << 16);
  }
  std::string out;
  if (zip_close(archive) != 0) {
    // A failed close leaves the archive open and still ours to discard; a successful one has
    // already freed it.
    zip_discard(archive);
  } else if (zip_source_open(target) == 0) {
    zip_source_seek(target, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(target);
    zip_source_seek(target, 0, SEEK_SET);
    if (size > 0) {
      out.resize(static_cast<std::size_t>(size));
      const zip_int64_t n = zip_source_read(target, out.data(), out.size());
      out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    }
    zip_source_close(target);
  }
  // Gives up the reference kept above, whichever way the close went.
  zip_source_free(target);
  return out;
}

// Entries come in the order the directory gives them, which is not sorted. A folder that cannot be
// opened gives an empty list.
std::vector<ZipWriteEntry> FolderEntries(const fs::path& folder) {
  std::vector<ZipWriteEntry> entries;
  std::error_code ec;
  for (const auto& file : fs::directory_iterator(folder, ec)) {
    if (!file.is_regular_file()) continue;
    std::ifstream in(file.path(), std::ios::binary);
    std::stringstream data;
    data << in.rdbuf();
    entries.push_back({file.path().filename().string(), data.str(), false, true});
  }
  return entries;
}

}  // namespace qlv::host
