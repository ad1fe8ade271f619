#pragma once
// The packs of the accounts' online libraries as the local test service serves them to the host's
// library service: "library/files" lists the signed-in account's packs with each song's files
// (path, address, size, SHA-256), and "library/file/<n>" serves a file's bytes (its number in the
// list).
// A file is served from a byte on where a request asks for a range (a resumed download).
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
    // A file this many bytes long made as it is asked for (byte i is i * 7 mod 251), in place of
    // `bytes`: a large download without the service holding it.
    std::uint64_t generated = 0;
  };
  // The bytes of such a file, from `first` to `end`.
  static std::string Generated(std::uint64_t first, std::uint64_t end);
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
  // Cut: half its bytes, sent as the whole; Dropped: its whole length announced and the
  // connection closed after half of it (a download cut short, to be resumed).
  enum class Fault { None, Cut, Wrong, Slow, Refused, Dropped };

  explicit LibraryPacks(LocalService& service);
  // Puts a pack in an account's library.
  void add(const std::string& username, Pack pack);
  // How the file at "<pack>/<song>/<path>" is served from now on.
  void set_fault(const std::string& file, Fault fault);
  // How many times each file was asked for.
  int asked(const std::string& file) const;
  // The Range headers a file was asked for with ("bytes=N-"), in order; the file route answers
  // such a request with the rest of the file (206, with its Content-Range).
  std::vector<std::string> ranges(const std::string& file) const;

  static std::string Sha256(const std::string& bytes);

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace qlv::tests
