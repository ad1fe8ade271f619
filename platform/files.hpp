#pragma once
// Files over virtual folders (/Save, /Songs, the theme folder, profile folders).

#include <optional>
#include <string>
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
};

}  // namespace qlv
