#pragma once
// Files over virtual folders (/Save, /Songs, the theme folder, profile folders).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlv {

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual bool exists(const std::string& path) const = 0;
  virtual bool is_dir(const std::string& path) const = 0;
  // Names of the entries of a folder, in listing order; empty for a missing folder.
  virtual std::vector<std::string> list(const std::string& dir) const = 0;
  virtual std::optional<std::string> read(const std::string& path) const = 0;
  // Atomic: a temporary file in the same folder, then a rename. Makes missing folders.
  virtual bool write(const std::string& path, const std::string& data) = 0;
  virtual bool remove(const std::string& path) = 0;
  // The same as write, for a file that only this user may read or write (a secret): false
  // where the platform cannot make such a file.
  virtual bool write_private(const std::string& path, const std::string& data) {
    (void)path;
    (void)data;
    return false;
  }
  // Renames a file, replacing whatever has the new name; false where the platform cannot.
  virtual bool rename(const std::string& from, const std::string& to) {
    (void)from;
    (void)to;
    return false;
  }
  // The size of a regular file in bytes; nothing when there is none (or the platform can't say).
  virtual std::optional<std::uint64_t> file_size(const std::string& path) const {
    (void)path;
    return std::nullopt;
  }
  // Removes a folder with everything in it (links inside are removed, never followed); false
  // when there was none, it could not be removed, or the platform cannot.
  virtual bool remove_tree(const std::string& dir) {
    (void)dir;
    return false;
  }
  // The SHA-256 of a file's bytes as lower-case hexadecimal; nothing when it can't be read.
  virtual std::optional<std::string> sha256(const std::string& path) const {
    (void)path;
    return std::nullopt;
  }
  // Whether the folder a file goes in, its links resolved, lies inside `folder`, resolved; false
  // where the platform cannot tell.
  virtual bool lies_within(const std::string& path, const std::string& folder) const {
    (void)path;
    (void)folder;
    return false;
  }
  // Swaps the names of two entries of one folder tree in one step, so that whatever stops the
  // program sees each name holding one whole entry; false when either is missing or the
  // platform cannot.
  virtual bool exchange(const std::string& a, const std::string& b) {
    (void)a, (void)b;
    return false;
  }
  // Makes `to` (which must not exist) hold what `from` holds, a file or a folder with everything
  // in it; files are shared (hard links) where the platform can, else copied, and links inside
  // are left out. A copy cut short is removed. False when it can't.
  virtual bool copy_tree(const std::string& from, const std::string& to) {
    (void)from, (void)to;
    return false;
  }
};

// The non-empty lines of a text, each without its end: CR, LF and CR LF all end a line.
inline std::vector<std::string_view> NonEmptyLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
    if (i > start) lines.push_back(text.substr(start, i - start));
    start = i + 1;
  }
  return lines;
}

}  // namespace qlv
