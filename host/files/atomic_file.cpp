/*
 * The three whole-file writers meet in WriteAtomically, which checks the target, clears stale
 * temporaries, creates a new one and lets a filler write it; CloseInto then puts it in place.
 * FileInPieces keeps its own descriptor between calls but ends through the same CloseInto.
 * AppendToFile stands apart: it writes to the target directly, with no temporary and no sync.
 * System errors travel as saved errno values, since the clean-up calls in between may overwrite
 * errno.
 */
#include "host/files/atomic_file.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <utility>

#include "host/files/file_system.hpp"

namespace qlv::host {
namespace fs = std::filesystem;

namespace {

std::string TemporaryPrefix(std::string_view target_name) {
  std::string prefix = ".";
  prefix += target_name;
  prefix += ".tmp-";
  return prefix;
}

// The writer's process id in a temporary file's name; 0 when the name has none.
long WriterOf(std::string_view name, std::string_view target_name) {
  // For the target a.txt, ".a.txt.tmp-812-3" gives 812, while ".a.txt.tmp-812", ".a.txt.tmp-812-"
  // and ".a.txt.tmp-812-3x" give 0.
  std::string prefix = TemporaryPrefix(target_name);
  if (!name.starts_with(prefix)) return 0;
  name.remove_prefix(prefix.size());
  long pid = 0;
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), pid);
  // Zero and negative numbers must not get through: kill() would take them for process groups, not
  // for one process.
  if (ec != std::errc() || end == name.data() || pid <= 0) return 0;
  std::string_view rest(end, static_cast<std::size_t>(name.data() + name.size() - end));
  if (rest.size() < 2 || rest[0] != '-') return 0;
  for (char c : rest.substr(1))
    if (c < '0' || c > '9') return 0;
  return pid;
}

// Removes the temporary files of earlier writes of the target whose writer is gone.
void RemoveStaleTemporaries(const fs::path& folder, const std::string& target_name) {
  std::error_code ec;
  // An error in opening or reading the folder just ends the loop; the write goes on without the
  // clean-up.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    long pid = WriterOf(it->path().filename().string(), target_name);
    // This process's own files stay, as another thread may be filling one for the same target.
    if (pid == 0 || pid == static_cast<long>(::getpid())) continue;
    // Signal 0 sends nothing and only probes. ESRCH alone proves the process gone; EPERM, for
    // instance, means it runs under another user.
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // still writing
    std::error_code ignored;
    fs::remove(it->path(), ignored);
  }
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    // write() may take fewer bytes than offered, so the rest is offered again until none is left.
    // After a false return errno holds the cause.
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool SyncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  // close() may change errno, which the caller reads after a false return.
  int saved = errno;
  ::close(fd);
  errno = saved;
  return ok;
}

bool Fail(std::string* error, const std::string& what) {
  if (error) *error = what;
  return false;
}

// Ends the writing of `temp` (open as `fd`; `failed` the error of a write that failed, else 0):
// synced, closed and checked, renamed to `target`, its folder synced. On failure the temporary
// file is removed.
bool CloseInto(int fd, int failed, const fs::path& temp, const fs::path& target,
               std::string* error) {
  bool written = failed == 0 && ::fsync(fd) == 0;
  // Read before close() can replace it; the value counts only when written is false.
  int saved = failed != 0 ? failed : errno;
  // A failing close is reported only when nothing failed before it, so the first cause is kept.
  if (::close(fd) != 0 && written) {
    written = false;
    saved = errno;
  }
  if (!written || std::rename(temp.c_str(), target.c_str()) != 0) {
    // written is still true here only when the rename is what failed.
    if (written) saved = errno;
    std::error_code ignored;
    fs::remove(temp, ignored);
    return Fail(error, std::strerror(saved));
  }
  // The rename is durable only once the folder's entry is on disk.
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  if (!SyncFolder(folder))
    return Fail(error, std::string("folder not synced: ") + std::strerror(errno));
  return true;
}

}  // namespace

bool IsTemporaryFileOf(std::string_view name, std::string_view target_name) {
  return WriterOf(name, target_name) != 0;
}

bool FolderLiesWithin(const fs::path& target, const fs::path& folder) {
  std::error_code ec;
  // weakly_canonical resolves the part of a path that exists and appends the rest, so neither
  // folder has to exist yet. An error at any step counts as not within.
  const fs::path root = fs::weakly_canonical(fs::absolute(folder, ec), ec);
  if (ec) return false;
  // Only the parent is resolved: a link as the target itself does not matter here. The path is
  // made absolute first because a bare "a.txt" has an empty parent.
  const fs::path parent = fs::absolute(target, ec).parent_path();
  if (ec) return false;
  const fs::path resolved = fs::weakly_canonical(parent, ec);
  return !ec && PathWithin(resolved, root);
}

namespace {
// The mode, less the umask, is that of a newly created file, so a replaced target's old
// permissions are not carried over.
bool WriteAtomically(const fs::path& target, const FileFiller& fill, std::string* error,
                     const fs::path& within, mode_t mode) {
  if (!target.has_filename()) return Fail(error, "no file name");
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string name = target.filename().string();
  if (!within.empty() && !FolderLiesWithin(target, within))
    return Fail(error, "its folder leads out of " + within.string());
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return Fail(error, "cannot make the folder " + folder.string() + ": " + ec.message());
  // Made folders may be links made meanwhile: look again.
  if (!within.empty() && !FolderLiesWithin(target, within))
    return Fail(error, "its folder leads out of " + within.string());
  // The status is taken without following links: a link to a folder passes and is replaced, while
  // a real folder would make the rename fail after all the data was written.
  if (fs::is_directory(fs::symlink_status(target, ec)))
    return Fail(error, "a folder is in the way");
  RemoveStaleTemporaries(folder, name);

  // One counter for the whole process gives two threads writing the same target different names;
  // O_EXCL then refuses a name that already exists.
  static std::atomic<unsigned long> counter{0};
  const fs::path temp = folder / (TemporaryPrefix(name) + std::to_string(::getpid()) + "-" +
                                  std::to_string(++counter));
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return Fail(error, std::strerror(errno));
  int failed = 0;
  const bool made = fill([fd, &failed](std::string_view data) {
    // After the first failure later stretches are refused untouched, so its error is kept. EIO
    // stands in for an errno of 0, which would read as success.
    if (failed == 0 && !WriteAll(fd, data)) failed = errno != 0 ? errno : EIO;
    return failed == 0;
  });
  // A filler may give up with no write having failed; the error set here makes CloseInto discard
  // the incomplete file.
  if (!made && failed == 0) failed = EIO;
  return CloseInto(fd, failed, temp, target, error);
}

// The view is captured, not the bytes, so the data must outlive the filler; the callers here run
// it before they return.
FileFiller Whole(std::string_view data) {
  return [data](const std::function<bool(std::string_view)>& write) { return write(data); };
}
}  // namespace

bool WriteFileAtomically(const fs::path& target, std::string_view data, std::string* error,
                         const fs::path& within) {
  return WriteAtomically(target, Whole(data), error, within, 0666);
}

bool WriteFileAtomicallyInPieces(const fs::path& target, const FileFiller& fill, std::string* error,
                                 const fs::path& within) {
  return WriteAtomically(target, fill, error, within, 0666);
}

bool WritePrivateFileAtomically(const fs::path& target, std::string_view data, std::string* error,
                                const fs::path& within) {
  return WriteAtomically(target, Whole(data), error, within, 0600);
}

FileInPieces::FileInPieces(fs::path temporary) : temporary_(std::move(temporary)) {
  std::error_code ec;
  fs::remove(temporary_, ec);  // a link or an old file in its place goes
  fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  // A constructor cannot return the failure, so it is stored: write() and restart() then refuse,
  // and finish() reports error_.
  if (fd_ < 0) {
    failed_ = true;
    error_ = errno;
  }
}

FileInPieces::FileInPieces(fs::path temporary, GoOn)
    : temporary_(std::move(temporary)), kept_(true) {
  // O_NOFOLLOW refuses a link; a pipe or a device is never held open.
  fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  struct stat st {};
  // Seeking to the end also sets where writing goes on: with 700 bytes left from before, size_
  // starts at 700 and the next write lands there.
  if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) &&
      ::lseek(fd_, 0, SEEK_END) == st.st_size) {
    size_ = static_cast<std::uint64_t>(st.st_size);
    return;
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  std::error_code ec;
  fs::remove(temporary_, ec);
  fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    failed_ = true;
    error_ = errno;
  }
}

FileInPieces::~FileInPieces() {
  // Already handed over by finish(), or never opened: there is nothing to close or remove.
  if (fd_ < 0) return;
  // A file to go on with keeps what reached the disk; a failed write leaves nothing worth it.
  const bool keep = kept_ && !failed_ && size_ > 0 && ::fsync(fd_) == 0;
  ::close(fd_);
  if (keep) return;
  std::error_code ignored;
  fs::remove(temporary_, ignored);
}

bool FileInPieces::write(std::string_view data) {
  if (failed_) return false;
  if (!WriteAll(fd_, data)) {
    failed_ = true;
    error_ = errno != 0 ? errno : EIO;
  } else {
    size_ += data.size();
  }
  return !failed_;
}

bool FileInPieces::restart() {
  if (failed_) return false;
  // Truncating does not move the file offset; without the seek the next write would leave a gap of
  // zeros before it.
  if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0) {
    failed_ = true;
    error_ = errno != 0 ? errno : EIO;
    return false;
  }
  size_ = 0;
  return true;
}

bool FileInPieces::finish(const fs::path& target, std::string* error) {
  if (fd_ < 0) return Fail(error, std::strerror(error_));
  // fd_ is given up before CloseInto closes it, so the destructor cannot close it a second time. A
  // file with a failed write goes this way too and is removed there.
  const int fd = std::exchange(fd_, -1);
  return CloseInto(fd, failed_ ? error_ : 0, temporary_, target, error);
}

bool AppendToFile(const fs::path& target, std::string_view data, std::string* error,
                  const fs::path& within) {
  if (!target.has_filename()) return Fail(error, "no file name");
  if (!within.empty() && !FolderLiesWithin(target, within))
    return Fail(error, "its folder leads out of " + within.string());
  // O_NOFOLLOW refuses a link; O_NONBLOCK keeps a pipe from holding the open.
  int fd = ::open(target.c_str(),
                  O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0)
    return Fail(error,
                errno == ELOOP ? std::string("a link is in its place") : std::strerror(errno));
  struct stat st {};
  // Asked of the open descriptor, so the answer concerns the very file written to, even if the
  // path changes meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return Fail(error, "not a regular file");
  }
  bool written = WriteAll(fd, data);
  int saved = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    saved = errno;
  }
  return written || Fail(error, std::strerror(saved));
}

}  // namespace qlv::host
