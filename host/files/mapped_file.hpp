#pragma once
// A regular file's bytes mapped into memory, read-only, for as long as the object lives: a big
// file read once at start (the library cache) is looked at in place, not copied.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

namespace qlv::host {

class MappedFile {
 public:
  MappedFile() = default;
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  std::string_view bytes() const { return {data_, size_}; }

  // Gives back the memory of the whole pages within `part` (a part of `bytes()`) that is no
  // longer looked at: they stop counting as resident, and read the file again if looked at.
  void release(std::string_view part) const;

  // The file's bytes; nothing when it is missing or is not a regular file (opened without
  // blocking, as ReadRegularFile does). An empty file maps as no bytes.
  static std::optional<MappedFile> Open(const std::filesystem::path& file);

 private:
  MappedFile(const char* data, std::size_t size) : data_(data), size_(size) {}
  const char* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace qlv::host
