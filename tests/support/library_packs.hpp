#pragma once
// The packs of the accounts' online libraries as the local test service serves them to the host's
// library service: "library/files" lists the signed-in account's packs with each song's files
// (path, address, size, SHA-256), and "library/file/<n>" serves a file's bytes (its number in the
// list).
// A file can be made to misbehave: cut short, its bytes wrong, slow, or refused.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qlv::tests {

class LocalService;

class LibraryPacks {
 public:
  struct File {
    std::string path;
    std::string bytes;
  };
  struct Song {
    std::string folder;
    std::string music;  // the path of its music file
    std::vector<File> files;
  };
  struct Pack {
    std::int64_t id = 0;
    std::string title;
    std::vector<Song> songs;
  };
  enum class Fault { None, Cut, Wrong, Slow, Refused };

  explicit LibraryPacks(LocalService& service);
  // Puts a pack in an account's library.
  void add(const std::string& username, Pack pack);
  // How the file at "<pack>/<song>/<path>" is served from now on.
  void set_fault(const std::string& file, Fault fault);
  // How many times each file was asked for.
  int asked(const std::string& file) const;

  static std::string Sha256(const std::string& bytes);

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace qlv::tests
