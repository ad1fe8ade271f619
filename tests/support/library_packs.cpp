/*
 * Serves accounts' song files through two routes of the local test service and records how each
 * file is asked for. Tests add packs and faults from their own thread, while the routes read the
 * same record on the service's thread, so both sides lock its mutex. A file is known by the key
 * "<pack>/<song>/<path>". The listing gives each key a number, and the file route turns that
 * number back into the key to find the file's bytes, fault and counters. A download therefore
 * needs a listing first, since a number no listing has handed out answers 404.
 */
#include "tests/support/library_packs.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include <nlohmann/json.hpp>

#include "tests/support/local_service.hpp"

namespace qlv::tests {

using nlohmann::json;

struct LibraryPacks::Impl {
  mutable std::mutex mutex;
  std::map<std::string, std::vector<Pack>> libraries;  // username -> packs
  // Keys carry the pack's id but no username, so two accounts holding the same pack share its
  // files, counts and faults.
  std::map<std::string, std::string> bytes;            // "<pack>/<song>/<path>" -> bytes
  std::vector<std::string> numbered;                   // a file's number in its address -> key
  std::map<std::string, Fault> faults;
  std::map<std::string, std::pair<std::uint64_t, std::string>> generated;  // key -> size, SHA-256
  std::map<std::string, int> asked;
  std::map<std::string, std::vector<std::string>>
      ranges;  // the Range headers each file was asked with
  // The file's number in its address (addresses stay plain whatever the song's folder is called).
  std::string number(const std::string& key) {
    // Entries are never removed or reordered, so a key keeps its number through later listings:
    // the first key listed is "0", the second "1". Addresses a game has kept from an earlier
    // listing stay good.
    for (std::size_t i = 0; i < numbered.size(); ++i)
      if (numbered[i] == key) return std::to_string(i);
    numbered.push_back(key);
    return std::to_string(numbered.size() - 1);
  }
};

namespace {

std::string HexOf(const unsigned char* digest, unsigned int size) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < size; ++i) {
    // The high half of each byte goes first: 0xaf adds "a", then "f". A SHA-256 digest of 32 bytes
    // gives 64 lowercase digits.
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0xf];
  }
  return hex;
}

// The bytes a Range header asks for, [first, end): "bytes=N-" or "bytes=N-M" (one range); nothing
// for no header or one this service does not serve (the whole file is sent then).
std::optional<std::pair<std::size_t, std::size_t>> RangeOf(const std::string& header,
                                                           std::size_t size) {
  if (!header.starts_with("bytes=")) return std::nullopt;
  const std::string asked = header.substr(6);
  const std::size_t dash = asked.find('-');
  // A dash in first place is a suffix range ("bytes=-5", the last five bytes), which is not
  // served, nor is a list of ranges.
  if (dash == std::string::npos || dash == 0 || asked.find(',') != std::string::npos)
    return std::nullopt;
  try {
    std::size_t used = 0;
    const std::size_t first = std::stoull(asked.substr(0, dash), &used);
    // stoull stops at the first character that is not a digit, so the count it used shows whether
    // the whole text was a number.
    if (used != dash) return std::nullopt;
    std::size_t end = size;
    if (dash + 1 < asked.size()) {
      const std::string last = asked.substr(dash + 1);
      // The header's last byte is inclusive and `end` is not, hence the + 1: "bytes=5-9" of 100
      // bytes gives [5, 10), and "bytes=5-500" stops at 100.
      end = std::min<std::size_t>(size, std::stoull(last, &used) + 1);
      if (used != last.size() || end <= first) return std::nullopt;
    }
    // An open range may start at or past the end, as "bytes=100-" of 100 bytes does; the file
    // route answers that with 416.
    return std::pair{first, end};
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace

std::string LibraryPacks::Sha256(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
  return HexOf(digest, size);
}

LibraryPacks::LibraryPacks(LocalService& service) : impl_(std::make_shared<Impl>()) {
  // The routes keep the record: a request may come after its owner is gone.
  std::shared_ptr<Impl> impl = impl_;
  // Taken by value into the route, so that the listing's addresses need nothing more from the
  // service object.
  const std::string base = service.url() + "/api/v1/library/file/";
  service.route("GET", "library/files", [impl, base](const LocalService::Request& r) {
    if (!r.username) return LocalService::Fail(401, "UNAUTHORIZED", "Sign in first.");
    std::lock_guard lock(impl->mutex);
    json packs = json::array();
    for (const Pack& pack : impl->libraries[*r.username]) {
      json songs = json::array();
      for (const Song& song : pack.songs) {
        json files = json::array();
        for (const File& f : song.files)
          files.push_back(
              {{"path", f.path},
               {"url",
                base + impl->number(std::to_string(pack.id) + "/" + song.folder + "/" + f.path)},
               {"size", f.generated ? f.generated : f.bytes.size()},
               {"sha256",
                f.generated
                    ? impl->generated[std::to_string(pack.id) + "/" + song.folder + "/" + f.path]
                          .second
                    : Sha256(f.bytes)}});
        songs.push_back({{"folder", song.folder}, {"music", song.music}, {"files", files}});
      }
      packs.push_back({{"id", pack.id}, {"title", pack.title}, {"songs", songs}});
    }
    return LocalService::Ok(json{{"packs", packs}});
  });
  service.route("GET", "library/file/*", [impl](const LocalService::Request& r) {
    const std::string number = r.path.substr(std::string("library/file/").size());
    Fault fault = Fault::None;
    std::string bytes;
    {
      std::lock_guard lock(impl->mutex);
      // Starts one past the last number, so that text which is no number falls into the same 404
      // as a number not handed out.
      std::size_t n = impl->numbered.size();
      try {
        n = std::stoul(number);
      } catch (...) {
      }
      if (n >= impl->numbered.size()) return LocalService::Fail(404, "NOT_FOUND", "No such file.");
      const std::string key = impl->numbered[n];
      ++impl->asked[key];
      const auto it = impl->bytes.find(key);
      // add() enters generated files here too, so this check holds for both kinds of file.
      if (it == impl->bytes.end()) return LocalService::Fail(404, "NOT_FOUND", "No such file.");
      const auto made = impl->generated.find(key);
      // A generated file is made whole for the answer, whatever range was asked for; the range is
      // cut from it below.
      bytes = made == impl->generated.end() ? it->second : Generated(0, made->second.first);
      if (const auto f = impl->faults.find(key); f != impl->faults.end()) fault = f->second;
    }
    LocalService::Answer a;
    a.content_type = "application/octet-stream";
    switch (fault) {
      case Fault::Refused:
        return LocalService::Fail(403, "FORBIDDEN", "Not yours.");
      case Fault::Cut:
        // Cut before the range is worked out, so the half counts as the whole file: 100 bytes
        // become 50, and Content-Range then says 50 too.
        bytes.resize(bytes.size() / 2);
        break;
      case Fault::Wrong:
        // Every byte changes and the length stays, so only a check of the digest can tell.
        for (char& c : bytes) c = static_cast<char>(c ^ 0x5a);
        break;
      case Fault::Slow:
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        break;
      case Fault::Dropped:
        // The bytes stay whole here; the service announces their full length, sends this many and
        // closes.
        a.cut_after = bytes.size() / 2;
        break;
      case Fault::None:
        break;
    }
    // A range from a byte on ("bytes=N-" or "bytes=N-M"): the rest of a cut download.
    if (const std::optional<std::pair<std::size_t, std::size_t>> range =
            RangeOf(r.header("Range"), bytes.size())) {
      {
        // Locked anew, as the first lock ended before the fault was played out: a slow file does
        // not hold up ranges() or asked(). The number was checked above, so it parses and is in
        // range.
        std::lock_guard lock(impl->mutex);
        impl->ranges[impl->numbered[std::stoul(number)]].push_back(r.header("Range"));
      }
      if (range->first >= bytes.size()) {
        LocalService::Answer refused = LocalService::Fail(416, "RANGE", "Nothing past the end.");
        refused.headers = {{"Content-Range", "bytes */" + std::to_string(bytes.size())}};
        return refused;
      }
      a.status = 206;
      // `second` is one past the end and the header wants the last byte: [50, 100) of 100 bytes is
      // "bytes 50-99/100".
      a.headers = {{"Content-Range", "bytes " + std::to_string(range->first) + "-" +
                                         std::to_string(range->second - 1) + "/" +
                                         std::to_string(bytes.size())}};
      bytes = bytes.substr(range->first, range->second - range->first);
      // Halved again for the part being sent, so a dropped file breaks off on each resume: of 100
      // bytes the first request brings 50, and "bytes=50-" brings 25 more.
      if (a.cut_after) a.cut_after = bytes.size() / 2;
    }
    a.raw = std::move(bytes);
    return a;
  });
}

std::string LibraryPacks::Generated(std::uint64_t first, std::uint64_t end) {
  std::string bytes(end > first ? end - first : 0, '\0');
  // A byte depends on its position alone, so stretches made apart join into the same file as one
  // made whole: byte 36 is 252 % 251 = 1 either way.
  for (std::uint64_t i = first; i < end; ++i) bytes[i - first] = static_cast<char>(i * 7 % 251);
  return bytes;
}

void LibraryPacks::add(const std::string& username, Pack pack) {
  // A generated file's digest is worked out once, a stretch at a time.
  std::map<std::string, std::pair<std::uint64_t, std::string>> generated;
  for (const Song& song : pack.songs)
    for (const File& f : song.files) {
      if (!f.generated) continue;
      EVP_MD_CTX* md = EVP_MD_CTX_new();
      EVP_DigestInit_ex(md, EVP_sha256(), nullptr);
      // At most 1 MiB is in memory at a time; a file of 2.5 MiB takes three rounds, the last of
      // half a MiB. This runs before the lock is taken, so requests are not kept waiting for it.
      for (std::uint64_t at = 0; at < f.generated; at += std::uint64_t{1} << 20) {
        const std::string piece =
            Generated(at, std::min(f.generated, at + (std::uint64_t{1} << 20)));
        EVP_DigestUpdate(md, piece.data(), piece.size());
      }
      unsigned char digest[EVP_MAX_MD_SIZE];
      unsigned int size = 0;
      EVP_DigestFinal_ex(md, digest, &size);
      EVP_MD_CTX_free(md);
      generated[std::to_string(pack.id) + "/" + song.folder + "/" + f.path] = {f.generated,
                                                                               HexOf(digest, size)};
    }
  std::lock_guard lock(impl_->mutex);
  impl_->generated.merge(generated);
  for (const Song& song : pack.songs)
    for (const File& f : song.files)
      impl_->bytes[std::to_string(pack.id) + "/" + song.folder + "/" + f.path] = f.bytes;
  // Moved in last, since both loops above read the pack.
  impl_->libraries[username].push_back(std::move(pack));
}

void LibraryPacks::set_fault(const std::string& file, Fault fault) {
  std::lock_guard lock(impl_->mutex);
  impl_->faults[file] = fault;
}

std::vector<std::string> LibraryPacks::ranges(const std::string& file) const {
  std::lock_guard lock(impl_->mutex);
  // Looked up with find, as [] would add an empty entry for a file nobody asked for.
  const auto it = impl_->ranges.find(file);
  return it == impl_->ranges.end() ? std::vector<std::string>{} : it->second;
}

int LibraryPacks::asked(const std::string& file) const {
  std::lock_guard lock(impl_->mutex);
  const auto it = impl_->asked.find(file);
  return it == impl_->asked.end() ? 0 : it->second;
}

}  // namespace qlv::tests
