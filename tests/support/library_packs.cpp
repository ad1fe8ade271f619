#include "tests/support/library_packs.hpp"

#include <openssl/evp.h>

#include <chrono>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "tests/support/local_service.hpp"

namespace qlv::tests {

using nlohmann::json;

struct LibraryPacks::Impl {
  mutable std::mutex mutex;
  std::map<std::string, std::vector<Pack>> libraries;  // username -> packs
  std::map<std::string, std::string> bytes;            // "<pack>/<song>/<path>" -> bytes
  std::vector<std::string> numbered;                   // a file's number in its address -> key
  std::map<std::string, Fault> faults;
  std::map<std::string, int> asked;
  // The file's number in its address (addresses stay plain whatever the song's folder is called).
  std::string number(const std::string& key) {
    for (std::size_t i = 0; i < numbered.size(); ++i)
      if (numbered[i] == key) return std::to_string(i);
    numbered.push_back(key);
    return std::to_string(numbered.size() - 1);
  }
};

std::string LibraryPacks::Sha256(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < size; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0xf];
  }
  return hex;
}

LibraryPacks::LibraryPacks(LocalService& service) : impl_(std::make_shared<Impl>()) {
  Impl* impl = impl_.get();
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
          files.push_back({{"path", f.path},
                           {"url", base + impl->number(std::to_string(pack.id) + "/" + song.folder +
                                                       "/" + f.path)},
                           {"size", f.bytes.size()},
                           {"sha256", Sha256(f.bytes)}});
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
      std::size_t n = impl->numbered.size();
      try {
        n = std::stoul(number);
      } catch (...) {
      }
      if (n >= impl->numbered.size()) return LocalService::Fail(404, "NOT_FOUND", "No such file.");
      const std::string key = impl->numbered[n];
      ++impl->asked[key];
      const auto it = impl->bytes.find(key);
      if (it == impl->bytes.end()) return LocalService::Fail(404, "NOT_FOUND", "No such file.");
      bytes = it->second;
      if (const auto f = impl->faults.find(key); f != impl->faults.end()) fault = f->second;
    }
    LocalService::Answer a;
    a.content_type = "application/octet-stream";
    switch (fault) {
      case Fault::Refused:
        return LocalService::Fail(403, "FORBIDDEN", "Not yours.");
      case Fault::Cut:
        bytes.resize(bytes.size() / 2);
        break;
      case Fault::Wrong:
        for (char& c : bytes) c = static_cast<char>(c ^ 0x5a);
        break;
      case Fault::Slow:
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        break;
      case Fault::None:
        break;
    }
    a.raw = std::move(bytes);
    return a;
  });
}

void LibraryPacks::add(const std::string& username, Pack pack) {
  std::lock_guard lock(impl_->mutex);
  for (const Song& song : pack.songs)
    for (const File& f : song.files)
      impl_->bytes[std::to_string(pack.id) + "/" + song.folder + "/" + f.path] = f.bytes;
  impl_->libraries[username].push_back(std::move(pack));
}

void LibraryPacks::set_fault(const std::string& file, Fault fault) {
  std::lock_guard lock(impl_->mutex);
  impl_->faults[file] = fault;
}

int LibraryPacks::asked(const std::string& file) const {
  std::lock_guard lock(impl_->mutex);
  const auto it = impl_->asked.find(file);
  return it == impl_->asked.end() ? 0 : it->second;
}

}  // namespace qlv::tests
