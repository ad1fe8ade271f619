/*
 * Maps virtual absolute paths onto real folders and does the file work there. The mount table,
 * keyed by path components, is the shared state: split() turns a path into components, and
 * real_path() picks the mount and refuses a path whose links lead out of it. Writes go on to the
 * atomic writers, and their failures are logged. Folders that exist only as the front part of a
 * mount's prefix have no real path, so exists(), is_dir() and list() also ask mount_children().
 * The free functions work on real paths or open descriptors and know nothing of mounts.
 */
#include "host/files/file_system.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <set>
#include <system_error>

#include "host/files/atomic_file.hpp"
#include "host/log.hpp"

namespace qlv::host {
namespace fs = std::filesystem;

namespace {

// The bytes of the open file when it is a regular file; closes it.
std::optional<std::string> ReadOpenRegularFile(int fd, std::size_t limit) {
  // The kind is checked on the descriptor, so the file checked is the file read. A file longer
  // than limit is cut to its first limit bytes without an error.
  struct stat st {};
  std::optional<std::string> out;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    std::string data;
    // A byte more than the file holds: a read that stops short at the size it was said to have
    // has reached its end, and no second read is needed to find that out.
    const auto size = static_cast<std::size_t>(st.st_size);
    data.resize(std::min(limit, size + 1));
    std::size_t got = 0;
    bool failed = false;
    while (got < limit) {
      // Reached when the file holds more than its stated size. From a stated size of 0 the buffer
      // grows from 1 byte to 4096, then doubles, but never past limit.
      if (got == data.size()) data.resize(std::min(limit, std::max<std::size_t>(4096, got * 2)));
      const std::size_t asked = data.size() - got;
      const ssize_t n = ::read(fd, data.data() + got, asked);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) failed = true;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
      // For a file of 100 bytes, 101 are asked for and 100 come, which ends the loop. A size of 0
      // is left out because files such as those in /proc state 0 and still have content.
      if (size > 0 && got == size && static_cast<std::size_t>(n) < asked) break;
    }
    data.resize(got);
    // After a read error the bytes already read are dropped, so a caller never takes a part for
    // the whole.
    if (!failed) out = std::move(data);
  }
  ::close(fd);
  return out;
}

// The kind of file is known only after opening, so the open itself must do no harm: O_NONBLOCK
// keeps a pipe without a writer from holding it, and O_NOCTTY keeps a terminal from becoming the
// controlling one.
constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

}  // namespace

// A link at the end of the path is followed here, unlike in ReadRegularFileIn.
std::optional<std::string> ReadRegularFile(const fs::path& file, std::size_t limit) {
  const int fd = ::open(file.c_str(), kReadFlags);
  if (fd < 0) return std::nullopt;
  return ReadOpenRegularFile(fd, limit);
}

std::optional<std::string> ReadRegularFileIn(int dir_fd, const std::string& name, bool* link,
                                             std::size_t limit) {
  if (link) *link = false;
  const int fd = ::openat(dir_fd, name.c_str(), kReadFlags | O_NOFOLLOW);
  if (fd < 0) {
    // O_NOFOLLOW makes opening a link fail with ELOOP, which tells a link from a missing file.
    if (link && errno == ELOOP) *link = true;
    return std::nullopt;
  }
  return ReadOpenRegularFile(fd, limit);
}

namespace {

// A size as a reader says it: whole MiB or KiB where it is, else bytes.
std::string SizeText(std::size_t bytes) {
  constexpr std::size_t kKiB = 1024, kMiB = kKiB * kKiB;
  // 1048576 gives "1 MiB", 2048 gives "2 KiB", and 1536, not a whole number of KiB, gives "1536
  // bytes".
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  if (bytes >= kKiB && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

// The texts put in why continue a sentence that begins with the file's name; on success why is
// left as it was.
std::optional<std::string> WithinSavedFileLimit(std::optional<std::string> bytes, std::size_t limit,
                                                std::string* why) {
  if (!bytes) {
    if (why) *why = "is not a regular file";
    return std::nullopt;
  }
  if (bytes->size() > limit) {
    if (why) *why = "is larger than " + SizeText(limit);
    return std::nullopt;
  }
  return bytes;
}

std::optional<std::string> ReadSavedFile(const fs::path& file, std::size_t limit,
                                         std::string* why) {
  // The reader cuts silently, so one byte over the limit is asked for: with a limit of 100, a file
  // of 150 bytes arrives as 101 and is refused, while one of 100 passes.
  return WithinSavedFileLimit(ReadRegularFile(file, limit + 1), limit, why);
}

OpenFd::~OpenFd() {
  if (fd_ >= 0) ::close(fd_);
}

// Listing starts at the descriptor's current position and leaves it at the end, so listing the
// same descriptor again needs a rewind. The descriptor stays open.
std::optional<std::vector<FolderEntry>> ListOpenFolder(int dir_fd) {
  std::vector<FolderEntry> entries;
  alignas(dirent64) char buffer[8192];
  for (;;) {
    const ssize_t n = ::getdents64(dir_fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
      const std::string_view name = entry->d_name;
      // Records differ in length, and d_reclen is what leads to the next one.
      at += entry->d_reclen;
      if (name == "." || name == "..") continue;
      // If the lookup below fails, say because the entry has just been removed, link stays false.
      bool link = entry->d_type == DT_LNK;
      // A file system that does not tell the kinds in its listings is asked for each.
      struct stat st {};
      if (entry->d_type == DT_UNKNOWN &&
          ::fstatat(dir_fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
        link = S_ISLNK(st.st_mode);
      entries.push_back({std::string(name), link});
    }
  }
  // The kernel lists entries in no promised order; sorting makes the result repeatable.
  std::sort(entries.begin(), entries.end());
  return entries;
}

bool IsRegularFile(const fs::path& file) {
  std::error_code ec;
  return fs::is_regular_file(file, ec);
}

// Whole components are compared, so /data/songs2 is not within /data/songs, and equal paths count
// as within. Links are not looked at: callers that care must pass resolved paths.
bool PathWithin(const fs::path& inner, const fs::path& outer) {
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
    // "/data/" iterates as "/", "data" and an empty last part, which inner need not match.
    if (o->empty() && std::next(o) == outer.end()) break;  // a trailing separator
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

// "/songs//a/./b" gives songs, a, b, and "/" gives an empty list. A relative path or one with ".."
// gives nothing, so a virtual path cannot climb out of its mount by its text.
std::optional<std::vector<std::string>> HostFileSystem::split(const std::string& path) {
  if (path.empty() || path.front() != '/') return std::nullopt;
  std::vector<std::string> parts;
  std::size_t pos = 1;
  while (pos <= path.size()) {
    std::size_t end = path.find('/', pos);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(pos, end - pos);
    pos = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") return std::nullopt;
    // A NUL would cut the path short once it is passed to the system as a C string.
    if (part.find('\\') != std::string::npos || part.find('\0') != std::string::npos)
      return std::nullopt;
    parts.push_back(std::move(part));
  }
  return parts;
}

void HostFileSystem::mount(const std::string& virtual_prefix, const fs::path& real_dir) {
  auto parts = split(virtual_prefix);
  if (!parts) return;
  Mount m{real_dir, std::nullopt};
  std::error_code ec;
  // The resolved folder is kept for real_path(), so changing a link in the mount's own path later
  // does not move the mount. A folder not there yet gets no resolved form and is resolved at each
  // lookup.
  if (fs::exists(real_dir, ec)) {
    fs::path resolved = fs::weakly_canonical(real_dir, ec);
    if (!ec) m.resolved = std::move(resolved);
  }
  mounts_[*parts] = std::move(m);
}

void HostFileSystem::unmount(const std::string& virtual_prefix) {
  if (auto parts = split(virtual_prefix)) mounts_.erase(*parts);
}

std::optional<fs::path> HostFileSystem::real_path(const std::string& path) const {
  auto parts = split(path);
  if (!parts) return std::nullopt;
  const std::pair<const std::vector<std::string>, Mount>* best = nullptr;
  for (const auto& m : mounts_) {
    const auto& prefix = m.first;
    // This must come before std::equal, which would read past the end of parts for a longer
    // prefix.
    if (prefix.size() > parts->size()) continue;
    if (!std::equal(prefix.begin(), prefix.end(), parts->begin())) continue;
    // The longest prefix wins: with "/" and "/songs" mounted, "/songs/a" belongs to "/songs", so
    // one mount can cover part of another.
    if (!best || prefix.size() > best->first.size()) best = &m;
  }
  if (!best) return std::nullopt;
  const Mount& mount = best->second;
  if (mount.resolved) {
    // Walk down from the mount's resolved folder a component at a time: a path without links
    // below the mount stays inside it, and a missing component ends the walk (nothing under it
    // can lead out). Only a link found on the way needs the whole path resolved.
    fs::path walked = *mount.resolved;
    bool linked = false;
    bool missing = false;
    for (std::size_t i = best->first.size(); i < parts->size(); ++i) {
      walked /= (*parts)[i];
      // Once a link or a missing component is met, the loop only appends the remaining names.
      if (missing || linked) continue;
      struct stat st {};
      if (::lstat(walked.c_str(), &st) != 0)
        missing = true;
      else if (S_ISLNK(st.st_mode))
        linked = true;
    }
    if (!linked) return walked;
  }
  // Reached when there is a link on the way or when the mount has no resolved form.
  fs::path real = mount.real;
  for (std::size_t i = best->first.size(); i < parts->size(); ++i) real /= (*parts)[i];
  // Links may still lead outside the mount: compare the resolved forms.
  std::error_code ec;
  fs::path root = mount.resolved ? *mount.resolved : fs::weakly_canonical(mount.real, ec);
  if (ec) return std::nullopt;
  fs::path resolved = fs::weakly_canonical(real, ec);
  if (ec) return std::nullopt;
  if (!PathWithin(resolved, root)) return std::nullopt;
  // The path is returned with its links unresolved, so remove(), for one, acts on a link and not
  // on what it points at.
  return real;
}

// Gives the next component of each mount deeper than parts: with "/a/b/c" mounted, "/a" has the
// child b. The set drops a name shared by several mounts.
std::vector<std::string> HostFileSystem::mount_children(
    const std::vector<std::string>& parts) const {
  std::set<std::string> names;
  for (const auto& [prefix, real] : mounts_) {
    if (prefix.size() <= parts.size()) continue;
    if (std::equal(parts.begin(), parts.end(), prefix.begin())) names.insert(prefix[parts.size()]);
  }
  return {names.begin(), names.end()};
}

bool HostFileSystem::exists(const std::string& path) const {
  // Where there is a real path the disk alone decides; the mount table is asked only without one,
  // as for "/a" when just "/a/b" is mounted.
  if (auto real = real_path(path)) {
    std::error_code ec;
    return fs::exists(*real, ec);
  }
  auto parts = split(path);
  return parts && !mount_children(*parts).empty();
}

bool HostFileSystem::is_dir(const std::string& path) const {
  if (auto real = real_path(path)) {
    std::error_code ec;
    return fs::is_directory(*real, ec);
  }
  auto parts = split(path);
  return parts && !mount_children(*parts).empty();
}

std::vector<std::string> HostFileSystem::list(const std::string& dir) const {
  std::set<std::string> names;
  auto parts = split(dir);
  if (!parts) return {};
  // Mounts and disk entries share one set, so a name found in both is listed once. If the folder
  // cannot be opened, the mounts' names still come back.
  for (auto& n : mount_children(*parts)) names.insert(n);
  if (auto real = real_path(dir))
    if (DIR* d = ::opendir(real->c_str())) {
      while (const dirent* entry = ::readdir(d)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace(name);
      }
      ::closedir(d);
    }
  return {names.begin(), names.end()};
}

std::optional<std::string> HostFileSystem::read(const std::string& path) const {
  auto real = real_path(path);
  if (!real) return std::nullopt;
  return ReadRegularFile(*real);
}

std::optional<std::string> HostFileSystem::read_saved(const std::string& path, std::size_t limit,
                                                      std::string* why) const {
  const std::optional<fs::path> real = real_path(path);
  if (!real) {
    if (why) *why = "is outside every folder";
    return std::nullopt;
  }
  return ReadSavedFile(*real, limit, why);
}

bool HostFileSystem::write(const std::string& path, const std::string& data) {
  return write_in_pieces(
      path, [&data](const std::function<bool(std::string_view)>& write) { return write(data); });
}

bool HostFileSystem::write_in_pieces(const std::string& path, const FileFiller& fill) {
  auto real = real_path(path);
  // This text is logged when there is no real path; a failing write puts its own reason over it.
  std::string error = "outside every folder it may write to";
  if (real && WriteFileAtomicallyInPieces(*real, fill, &error)) {
    ++write_count_;
    return true;
  }
  if (log_) log_->write_failed("Could not write " + path + ": " + error);
  return false;
}

bool HostFileSystem::write_private(const std::string& path, const std::string& data) {
  auto real = real_path(path);
  std::string error = "outside every folder it may write to";
  if (real && WritePrivateFileAtomically(*real, data, &error)) {
    ++write_count_;
    return true;
  }
  if (log_) log_->write_failed("Could not write " + path + ": " + error);
  return false;
}

bool HostFileSystem::rename(const std::string& from, const std::string& to) {
  const auto source = real_path(from);
  const auto target = real_path(to);
  if (!source || !target) return false;
  const auto parts = split(from);
  // Moving a mount's own folder would leave the table pointing at a place that is gone.
  if (parts && mounts_.count(*parts)) return false;
  std::error_code ec;
  // This does not copy, so a move between two file systems fails.
  fs::rename(*source, *target, ec);
  return !ec;
}

bool HostFileSystem::remove(const std::string& path) {
  auto real = real_path(path);
  if (!real) return false;
  // A mount's own folder is not removed through its virtual path.
  auto parts = split(path);
  if (parts && mounts_.count(*parts)) return false;
  std::error_code ec;
  // fs::remove gives false without an error when nothing was there, so true means that something
  // was removed. A folder goes only when empty.
  return fs::remove(*real, ec) && !ec;
}

bool HostFileSystem::remove_tree(const std::string& dir) {
  auto parts = split(dir);
  if (!parts || parts->empty() || mounts_.count(*parts)) return false;
  // The folder's own entry, found in its parent without following it.
  std::string parent = "/";
  // For "/a/b/c" this builds "/a/b/"; for "/a" it stays "/".
  for (std::size_t i = 0; i + 1 < parts->size(); ++i) parent += (*parts)[i] + "/";
  const auto real_parent = real_path(parent);
  if (!real_parent) return false;
  // Asking real_path() for the folder itself would refuse a link that leads out of the mount;
  // going through the parent lets such a link be removed.
  const fs::path entry = *real_parent / parts->back();
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(entry, ec);
  if (ec || !fs::exists(status)) return false;
  // Only the link goes, not the tree it points at; remove_all below does not follow links inside
  // the folder either.
  if (fs::is_symlink(status)) return fs::remove(entry, ec) && !ec;
  fs::remove_all(entry, ec);
  return !ec;
}

namespace {

// Lower-case hexadecimal of a digest.
std::string HexOf(const unsigned char* digest, unsigned int size) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(size * 2);
  for (unsigned int i = 0; i < size; ++i) {
    // The high half of the byte comes first: 0x2f becomes "2", then "f".
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0xf];
  }
  return hex;
}

}  // namespace

std::string Sha256Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  // An empty string means that hashing failed; a digest always has 64 digits, even for empty
  // input.
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr) != 1) return {};
  return HexOf(digest, size);
}

std::optional<std::uint64_t> HostFileSystem::file_size(const std::string& path) const {
  const std::optional<fs::path> real = real_path(path);
  if (!real) return std::nullopt;
  std::error_code ec;
  // real_path() may return a path that ends in a link, and the status is taken without following
  // it, so a link has no size here.
  if (!fs::is_regular_file(fs::symlink_status(*real, ec))) return std::nullopt;
  const std::uintmax_t size = fs::file_size(*real, ec);
  if (ec) return std::nullopt;
  return static_cast<std::uint64_t>(size);
}

std::optional<std::string> HostFileSystem::sha256(const std::string& path) const {
  const std::optional<fs::path> real = real_path(path);
  if (!real) return std::nullopt;
  // A regular file only, opened without following a link in its place.
  const int fd = ::open(real->c_str(), kReadFlags | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> md(EVP_MD_CTX_new(),
                                                                   &EVP_MD_CTX_free);
  bool ok = md && EVP_DigestInit_ex(md.get(), EVP_sha256(), nullptr) == 1;
  // Hashing in stretches of 65536 bytes keeps memory use the same for a file of any size.
  std::array<char, 1 << 16> chunk;
  while (ok) {
    const ssize_t n = ::read(fd, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // 0 is the end of the file; a negative count is a read error, and the digest of a part must
      // not be returned.
      ok = n == 0;
      break;
    }
    ok = EVP_DigestUpdate(md.get(), chunk.data(), static_cast<std::size_t>(n)) == 1;
  }
  ::close(fd);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (!ok || EVP_DigestFinal_ex(md.get(), digest, &size) != 1) return std::nullopt;
  return HexOf(digest, size);
}

bool HostFileSystem::lies_within(const std::string& path, const std::string& folder) const {
  const std::optional<fs::path> file = real_path(path);
  const std::optional<fs::path> root = real_path(folder);
  // Only the folder holding the file is resolved, so the file itself may be missing.
  return file && root && FolderLiesWithin(*file, *root);
}

namespace {

// Opens and syncs a folder, so that a rename in it is on disk.
void SyncFolder(const fs::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// What CopyTree copies: regular files (linked, else copied) and folders; nothing else.
bool CopyEntry(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(from, ec);
  if (ec) return false;
  // Links, and below them pipes and devices, are passed over and count as success, so the copy
  // simply lacks them.
  if (fs::is_symlink(status)) return true;
  if (fs::is_regular_file(status)) {
    // A hard link shares its bytes with the source: a change made in place shows in both, while an
    // atomic write replaces one name and leaves the other alone. Linking fails across file
    // systems, for instance, and then the bytes are copied.
    if (::link(from.c_str(), to.c_str()) == 0) return true;
    return fs::copy_file(from, to, ec) && !ec;
  }
  if (!fs::is_directory(status)) return true;
  // create_directory also gives false for a folder that already exists, so a copy is never merged
  // into one.
  if (!fs::create_directory(to, ec) || ec) return false;
  for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec))
    if (!CopyEntry(it->path(), to / it->path().filename())) return false;
  return !ec;
}

}  // namespace

bool HostFileSystem::exchange(const std::string& a, const std::string& b) {
  const auto first = real_path(a);
  const auto second = real_path(b);
  if (!first || !second) return false;
  for (const std::string* path : {&a, &b})
    if (const auto parts = split(*path); !parts || mounts_.count(*parts)) return false;
  // The two names are swapped in one step, so neither is missing at any moment. Both must exist on
  // the same file system.
  if (::renameat2(AT_FDCWD, first->c_str(), AT_FDCWD, second->c_str(), RENAME_EXCHANGE) != 0)
    return false;
  SyncFolder(first->parent_path());
  if (second->parent_path() != first->parent_path()) SyncFolder(second->parent_path());
  return true;
}

bool HostFileSystem::copy_tree(const std::string& from, const std::string& to) {
  const auto source = real_path(from);
  const auto target = real_path(to);
  if (!source || !target) return false;
  std::error_code ec;
  // The target is looked at without following links, so even a dangling link there counts as
  // taken.
  if (fs::exists(fs::symlink_status(*target, ec)) || !fs::exists(*source, ec)) return false;
  if (CopyEntry(*source, *target)) return true;
  // The target was absent before, so this clears what the failed copy left; removing a hard link
  // leaves the source's file in place.
  fs::remove_all(*target, ec);
  return false;
}

}  // namespace qlv::host
