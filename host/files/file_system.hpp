#pragma once
// Virtual folders ("/Save", "/Songs", "/Themes/Quorlavine", ...) mapped onto real folders.
//
// A virtual path is absolute ("/Save/Preferences.ini"). It is refused (false, nothing or an
// empty listing) when it has a ".." component, when no mount holds it, or when it resolves
// (through links) outside the real folder of its mount. The longest matching mount wins.
// Folders that only hold mounts ("/", "/Themes") list the mounts' names. A mount's own folder
// is resolved once, as it is mounted; a path under it is looked at a component at a time, and
// resolved whole only where a link lies on its way. Every const call may be made from several
// threads at once.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/files/atomic_file.hpp"
#include "platform/files.hpp"

namespace qlv::host {

class HostLog;

// The bytes of a regular file, at most `limit` of them; nothing when it is missing or is not a
// regular file (a folder, a named pipe, a device), found without blocking: the file is opened
// non-blocking and looked at before anything is read. Every reader of outside files goes
// through here, so a pipe in a picture's, a font's or a song's place never holds a session.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& file,
                                           std::size_t limit = static_cast<std::size_t>(-1));

// The same for a file named in an open folder, never through a link: a name that is a link
// gives nothing, with `link` set, so that the caller can take the checked way.
std::optional<std::string> ReadRegularFileIn(int dir_fd, const std::string& name, bool* link,
                                             std::size_t limit = static_cast<std::size_t>(-1));

// A saved file read whole, as every saved file is: a regular file (ReadRegularFile) of at most
// `limit` bytes, a cap suited to what the file holds. A file that is not a regular file (nor
// there: its readers look for it first) or is larger gives nothing, and `why` then says so as
// its reader logs it ("is not a regular file", "is larger than 1 MiB"): the file is refused,
// and its reader never writes it over.
std::optional<std::string> ReadSavedFile(const std::filesystem::path& file, std::size_t limit,
                                         std::string* why = nullptr);
// The same for what ReadRegularFile or ReadRegularFileIn read with a byte more than `limit`.
std::optional<std::string> WithinSavedFileLimit(std::optional<std::string> bytes, std::size_t limit,
                                                std::string* why);

// An entry of a folder: its name, and whether it is a link.
struct FolderEntry {
  std::string name;
  bool link = false;
  bool operator<(const FolderEntry& other) const { return name < other.name; }
};
// The entries of an open folder ("." and ".." left out), sorted by name; nothing when it cannot
// be read. The folder's own position moves to its end, which opening files in it does not mind.
std::optional<std::vector<FolderEntry>> ListOpenFolder(int dir_fd);

// An open file or folder, closed when it goes.
class OpenFd {
 public:
  explicit OpenFd(int fd) : fd_(fd) {}
  OpenFd(const OpenFd&) = delete;
  OpenFd& operator=(const OpenFd&) = delete;
  ~OpenFd();
  int get() const { return fd_; }

 private:
  int fd_;
};

// The SHA-256 of the bytes as lower-case hexadecimal (OpenSSL's libcrypto).
std::string Sha256Hex(std::string_view bytes);

// Whether a regular file is there (links followed), found without opening it.
bool IsRegularFile(const std::filesystem::path& file);

// Whether `inner` is `outer` or lies inside it, component by component (no resolving).
bool PathWithin(const std::filesystem::path& inner, const std::filesystem::path& outer);

class HostFileSystem : public FileSystem {
 public:
  void mount(const std::string& virtual_prefix, const std::filesystem::path& real_dir);
  void unmount(const std::string& virtual_prefix);
  // The real path behind a virtual one; nothing when refused.
  std::optional<std::filesystem::path> real_path(const std::string& path) const;

  bool exists(const std::string& path) const override;
  bool is_dir(const std::string& path) const override;
  // Sorted by name.
  std::vector<std::string> list(const std::string& dir) const override;
  std::optional<std::string> read(const std::string& path) const override;
  // A saved file read whole (ReadSavedFile): at most `limit` bytes of a regular file; nothing,
  // with `why`, when it is refused.
  std::optional<std::string> read_saved(const std::string& path, std::size_t limit,
                                        std::string* why = nullptr) const;
  bool write(const std::string& path, const std::string& data) override;
  // The same for data made a stretch at a time (WriteFileAtomicallyInPieces).
  bool write_in_pieces(const std::string& path, const FileFiller& fill);
  bool remove(const std::string& path) override;
  // With mode 0600 from its first byte (WritePrivateFileAtomically).
  bool write_private(const std::string& path, const std::string& data) override;
  // Renames the entry itself (a link is renamed, never followed); both paths must be allowed.
  bool rename(const std::string& from, const std::string& to) override;
  // Removes a folder with everything in it. A link in its place is removed itself, and links
  // inside it are removed without following them, so nothing outside the folder goes. A mount's
  // own folder is not removed.
  bool remove_tree(const std::string& dir) override;
  std::optional<std::uint64_t> file_size(const std::string& path) const override;
  // Read a stretch at a time, so a large file costs no more memory than a small one.
  std::optional<std::string> sha256(const std::string& path) const override;
  bool lies_within(const std::string& path, const std::string& folder) const override;

  // renameat2 with RENAME_EXCHANGE; the folder synced after.
  bool exchange(const std::string& a, const std::string& b) override;
  bool copy_tree(const std::string& from, const std::string& to) override;

  int write_count() const { return write_count_; }
  // Where failed and refused writes are reported.
  void set_log(HostLog* log) { log_ = log; }

 private:
  // The components of a virtual path; nothing for a relative path or one with "..".
  static std::optional<std::vector<std::string>> split(const std::string& path);
  std::vector<std::string> mount_children(const std::vector<std::string>& parts) const;

  struct Mount {
    std::filesystem::path real;
    // The real folder's resolved form, found once as it is mounted; none when the folder was
    // not there yet (it is then resolved at each use, as it may be made as a link).
    std::optional<std::filesystem::path> resolved;
  };
  std::map<std::vector<std::string>, Mount> mounts_;
  HostLog* log_ = nullptr;
  int write_count_ = 0;
};

}  // namespace qlv::host
