/*
 * Opens a regular file, maps its bytes read-only and unmaps them when the owning object is
 * destroyed. Open does the checks and hands over the mapping; a move passes it on and leaves the
 * source empty, so one object unmaps it. release drops page memory early while the mapping itself
 * stays.
 */
#include "host/files/mapped_file.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <utility>

namespace qlv::host {

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    // `gone` takes the old mapping and unmaps it when the block ends, after the new one is in
    // place.
    MappedFile gone(std::move(*this));
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

MappedFile::~MappedFile() {
  if (data_ && size_) ::munmap(const_cast<char*>(data_), size_);
}

void MappedFile::release(std::string_view part) const {
  if (part.empty() || part.data() < data_ || part.data() + part.size() > data_ + size_) return;
  static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  // The start rounds up and the end down, so a page shared with other bytes stays: with 4096-byte
  // pages, offsets 100 to 9000 drop 4096 to 8192.
  const auto from = (reinterpret_cast<std::uintptr_t>(part.data()) + page - 1) / page * page;
  const auto to = (reinterpret_cast<std::uintptr_t>(part.data()) + part.size()) / page * page;
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

std::optional<MappedFile> MappedFile::Open(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::optional<MappedFile> out;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    const auto size = static_cast<std::size_t>(st.st_size);
    // mmap refuses a length of 0, so an empty file becomes a default object.
    if (size == 0) {
      out = MappedFile();
    } else {
      void* at = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
      if (at != MAP_FAILED) out = MappedFile(static_cast<const char*>(at), size);
    }
  }
  ::close(fd);
  return out;
}

}  // namespace qlv::host
