#pragma once
// Writing a file in one piece, so that a reader, a crash or a power cut sees either the old
// file or the new one, never a part of either.
//
// The data goes to a temporary file beside the target (".<name>.tmp-<pid>-<n>"), which is
// synced, renamed over the target, and then the folder is synced. Missing folders are made.
// Temporary files that killed writers left for the same target are removed first. On failure
// the target is untouched, the temporary file is removed, and `error` (when given) says why.
//
// Nothing is ever written through a symbolic link: a link in the target's place is replaced by
// the new file (the rename replaces the link, not what it points at), and an appended file that
// is a link, a pipe or a device is refused. When `within` is given, the target's folder, with
// its links resolved, must lie inside `within` (resolved too), else the write is refused: a link
// among the output folder's subfolders never leads a write out of it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace qlv::host {

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view data,
                         std::string* error = nullptr, const std::filesystem::path& within = {});
// The same for data made a stretch at a time, so that it is never in memory whole: `fill` hands
// each stretch in order to the function it is given (false once a write failed) and says whether
// it made them all; the file is the target only when it did and every write went through.
using FileFiller = std::function<bool(const std::function<bool(std::string_view)>& write)>;
bool WriteFileAtomicallyInPieces(const std::filesystem::path& target, const FileFiller& fill,
                                 std::string* error = nullptr,
                                 const std::filesystem::path& within = {});
// The same for a file that only this user may read or write (mode 0600 from its first byte).
bool WritePrivateFileAtomically(const std::filesystem::path& target, std::string_view data,
                                std::string* error = nullptr,
                                const std::filesystem::path& within = {});

// A file written a piece at a time (a download) under a temporary name of its own, made the
// target in one piece once whole: synced and its close checked before the rename, the folder
// synced after. A file left unfinished is removed as its writer goes.
class FileInPieces {
 public:
  // Opens `temporary` for writing, emptied; a link in its place is replaced, not followed.
  explicit FileInPieces(std::filesystem::path temporary);
  // Opens `temporary` to go on where an earlier writer stopped: a regular file there is kept
  // and written on at its end (`size()` says from where); anything else in its place is
  // replaced by an empty file. Such a file outlives its writer unless a write failed or it is
  // empty: a cut download is taken up again later.
  struct GoOn {};
  FileInPieces(std::filesystem::path temporary, GoOn);
  ~FileInPieces();
  FileInPieces(const FileInPieces&) = delete;
  FileInPieces& operator=(const FileInPieces&) = delete;

  // False once any write failed (or the file never opened); later writes then fail too.
  bool write(std::string_view data);
  // Syncs, closes and renames the file to `target`; on any failure the temporary file is removed
  // and `error` (when given) says why.
  bool finish(const std::filesystem::path& target, std::string* error = nullptr);
  // The bytes the file holds.
  std::uint64_t size() const { return size_; }
  // Empties the file, to write it again from its start.
  bool restart();

 private:
  std::filesystem::path temporary_;
  int fd_ = -1;
  bool failed_ = false;
  bool kept_ = false;  // outlives its writer
  int error_ = 0;
  std::uint64_t size_ = 0;
};

// Adds `data` at the end of a regular file, made when missing (a log). A link, a pipe, a device
// or a folder in its place is refused, without blocking; so is a folder outside `within`.
bool AppendToFile(const std::filesystem::path& target, std::string_view data,
                  std::string* error = nullptr, const std::filesystem::path& within = {});

// Whether `target`'s folder, its links resolved, lies inside `folder`, resolved.
bool FolderLiesWithin(const std::filesystem::path& target, const std::filesystem::path& folder);

// Whether `name` is the name of a temporary file that a write of `target_name` makes.
bool IsTemporaryFileOf(std::string_view name, std::string_view target_name);

}  // namespace qlv::host
