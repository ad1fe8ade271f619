#include "host/songs/zip_archive.hpp"

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <sstream>

namespace qlv::host {
namespace {

constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::uint32_t kCentralHeader = 0x02014b50;
constexpr std::uint32_t kEndRecord = 0x06054b50;
constexpr std::uint32_t kUnixLinkMode = 0120000;
constexpr std::uint32_t kUnixTypeMask = 0170000;

std::uint32_t Read16(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}
std::uint32_t Read32(std::string_view b, std::size_t at) {
  return Read16(b, at) | Read16(b, at + 2) << 16;
}
void Put16(std::string& out, std::uint32_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>((v >> 8) & 0xff));
}
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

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

std::optional<std::string> Inflate(std::string_view in, std::size_t size) {
  std::string out(size, '\0');
  z_stream z{};
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return std::nullopt;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int result = inflate(&z, Z_FINISH);
  const bool whole = result == Z_STREAM_END && z.total_out == size;
  inflateEnd(&z);
  if (!whole) return std::nullopt;
  return out;
}

}  // namespace

ZipRead ReadZip(std::string_view b, std::size_t most_bytes) {
  if (b.size() < 22) return Refuse("malformed");
  std::size_t end = std::string_view::npos;
  const std::size_t lowest = b.size() > 22 + 0xffff ? b.size() - 22 - 0xffff : 0;
  for (std::size_t at = b.size() - 22 + 1; at-- > lowest;)
    if (Read32(b, at) == kEndRecord) {
      end = at;
      break;
    }
  if (end == std::string_view::npos) return Refuse("malformed");
  const std::uint32_t count = Read16(b, end + 10);
  const std::uint32_t directory = Read32(b, end + 16);
  if (directory == 0xffffffff || count == 0xffff) return Refuse("unsupported");
  ZipRead read;
  std::size_t at = directory;
  std::size_t total = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (at + 46 > b.size() || Read32(b, at) != kCentralHeader) return Refuse("malformed");
    const std::uint32_t made_by = Read16(b, at + 4);
    const std::uint32_t flags = Read16(b, at + 8);
    const std::uint32_t method = Read16(b, at + 10);
    const std::uint32_t crc = Read32(b, at + 16);
    const std::uint32_t packed = Read32(b, at + 20);
    const std::uint32_t size = Read32(b, at + 24);
    const std::uint32_t name_len = Read16(b, at + 28);
    const std::uint32_t extra_len = Read16(b, at + 30);
    const std::uint32_t comment_len = Read16(b, at + 32);
    const std::uint32_t external = Read32(b, at + 38);
    const std::uint32_t local = Read32(b, at + 42);
    if (at + 46 + name_len > b.size()) return Refuse("malformed");
    std::string name(b.substr(at + 46, name_len));
    at += 46 + name_len + extra_len + comment_len;
    if (const auto problem = NameProblem(name)) return Refuse(*problem, name);
    if ((made_by >> 8) == 3 && ((external >> 16) & kUnixTypeMask) == kUnixLinkMode)
      return Refuse("link", name);
    if (flags & 1) return Refuse("unsupported", name);  // encrypted
    if (packed == 0xffffffff || size == 0xffffffff) return Refuse("unsupported", name);
    total += size;
    if (total > most_bytes) return Refuse("too_large", name);
    const bool folder = name.back() == '/' || name.back() == '\\';
    for (char& c : name)
      if (c == '\\') c = '/';
    if (local + 30 > b.size() || Read32(b, local) != kLocalHeader) return Refuse("malformed", name);
    const std::size_t data_at = local + 30 + Read16(b, local + 26) + Read16(b, local + 28);
    if (data_at + packed > b.size()) return Refuse("malformed", name);
    const std::string_view packed_data = b.substr(data_at, packed);
    std::string data;
    if (method == 0) {
      if (packed != size) return Refuse("malformed", name);
      data = std::string(packed_data);
    } else if (method == 8) {
      auto inflated = Inflate(packed_data, size);
      if (!inflated) return Refuse("malformed", name);
      data = std::move(*inflated);
    } else {
      return Refuse("unsupported", name);
    }
    const auto sum =
        crc32(0L, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
    if (sum != crc) return Refuse("malformed", name);
    read.entries.push_back({std::move(name), folder, std::move(data)});
  }
  return read;
}

std::string WriteZip(const std::vector<ZipWriteEntry>& entries) {
  std::string out, directory;
  for (const ZipWriteEntry& e : entries) {
    std::string packed = e.data;
    std::uint32_t method = 0;
    if (e.deflate && !e.link && !e.data.empty()) {
      uLongf room = compressBound(static_cast<uLong>(e.data.size())) + 16;
      std::string buffer(room, '\0');
      z_stream z{};
      deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(e.data.data()));
      z.avail_in = static_cast<uInt>(e.data.size());
      z.next_out = reinterpret_cast<Bytef*>(buffer.data());
      z.avail_out = static_cast<uInt>(buffer.size());
      deflate(&z, Z_FINISH);
      buffer.resize(z.total_out);
      deflateEnd(&z);
      packed = std::move(buffer);
      method = 8;
    }
    const auto crc = static_cast<std::uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size())));
    const auto offset = static_cast<std::uint32_t>(out.size());
    Put32(out, kLocalHeader);
    Put16(out, 20);
    Put16(out, 0);
    Put16(out, method);
    Put16(out, 0);
    Put16(out, 0x21);
    Put32(out, crc);
    Put32(out, static_cast<std::uint32_t>(packed.size()));
    Put32(out, static_cast<std::uint32_t>(e.data.size()));
    Put16(out, static_cast<std::uint32_t>(e.name.size()));
    Put16(out, 0);
    out += e.name;
    out += packed;
    Put32(directory, kCentralHeader);
    Put16(directory, 3 << 8 | 20);  // made on unix
    Put16(directory, 20);
    Put16(directory, 0);
    Put16(directory, method);
    Put16(directory, 0);
    Put16(directory, 0x21);
    Put32(directory, crc);
    Put32(directory, static_cast<std::uint32_t>(packed.size()));
    Put32(directory, static_cast<std::uint32_t>(e.data.size()));
    Put16(directory, static_cast<std::uint32_t>(e.name.size()));
    Put16(directory, 0);
    Put16(directory, 0);
    Put16(directory, 0);
    Put16(directory, 0);
    Put32(directory, (e.link ? kUnixLinkMode | 0777 : 0100644u) << 16);
    Put32(directory, offset);
    directory += e.name;
  }
  const auto directory_at = static_cast<std::uint32_t>(out.size());
  out += directory;
  Put32(out, kEndRecord);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<std::uint32_t>(entries.size()));
  Put16(out, static_cast<std::uint32_t>(entries.size()));
  Put32(out, static_cast<std::uint32_t>(directory.size()));
  Put32(out, directory_at);
  Put16(out, 0);
  return out;
}

std::vector<ZipWriteEntry> FolderEntries(const std::filesystem::path& folder) {
  std::vector<ZipWriteEntry> entries;
  std::error_code ec;
  for (const auto& file : std::filesystem::directory_iterator(folder, ec)) {
    if (!file.is_regular_file()) continue;
    std::ifstream in(file.path(), std::ios::binary);
    std::stringstream data;
    data << in.rdbuf();
    entries.push_back({file.path().filename().string(), data.str(), false, true});
  }
  return entries;
}

}  // namespace qlv::host
