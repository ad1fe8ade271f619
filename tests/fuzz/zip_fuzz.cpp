// The song archives' reader on any bytes, as a play link's download is read: an archive that
// reads holds only plain names inside its folder, within the size asked, and written again it
// reads back to the same entries.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/songs/zip_archive.hpp"
#include "tests/fuzz/fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kMost = 1 << 20;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const qlv::host::ZipRead read = qlv::host::ReadZip(bytes, kMost);
  if (read.refusal) {
    if (!read.entries.empty()) FuzzCheckFailed("a refused archive that gave back entries");
    return 0;
  }
  std::size_t total = 0;
  std::vector<qlv::host::ZipWriteEntry> again;
  for (const qlv::host::ZipEntry& e : read.entries) {
    if (e.name.empty() || e.name.front() == '/' || e.name.find('\\') != std::string::npos)
      FuzzCheckFailed("an entry named " + e.name);
    for (std::size_t at = 0; at <= e.name.size();) {
      const std::size_t end = std::min(e.name.find('/', at), e.name.size());
      if (e.name.substr(at, end - at) == "..") FuzzCheckFailed("an entry that climbs: " + e.name);
      at = end + 1;
    }
    total += e.data.size();
    if (!e.folder) again.push_back({e.name, e.data});
  }
  if (total > kMost) FuzzCheckFailed("an archive read past its limit");
  // An archive of folders alone writes as no archive at all: nothing to read back.
  if (again.empty()) return 0;
  const qlv::host::ZipRead back = qlv::host::ReadZip(qlv::host::WriteZip(again), kMost);
  if (back.refusal) FuzzCheckFailed("a written archive refused: " + *back.refusal);
  std::size_t files = 0;
  for (const qlv::host::ZipEntry& e : back.entries) {
    if (e.folder) continue;
    if (files >= again.size() || e.name != again[files].name || e.data != again[files].data)
      FuzzCheckFailed("a written archive reads back differently");
    ++files;
  }
  if (files != again.size()) FuzzCheckFailed("a written archive lost entries");
  return 0;
}
