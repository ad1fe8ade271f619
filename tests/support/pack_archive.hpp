#pragma once
// The outside pack archive as the local test service serves it to the host's pack-archive client:
// "archive/packs" lists every pack (id, name, songs, bytes, banner, sync, date, games and the
// SHA-256 of its archive), "archive/packs/<id>/file" serves its ZIP archive.
// A pack can be made hostile (an entry climbing out, an absolute entry, a link), broken (bytes
// that are no archive, served with their own digest), songless, or its download can misbehave
// (cut short, wrong bytes, slow, refused).

#include <memory>
#include <string>
#include <vector>

namespace qlv::tests {

class LocalService;

class PackArchive {
 public:
  struct Song {
    std::string folder;
    std::string ini;  // its song.ini; "" for a plain one titled after the folder
  };
  struct Pack {
    std::string id;
    std::string name;
    std::vector<Song> songs;
    std::string date{};  // "" for none
    std::string sync = "null";
    std::vector<std::string> games{"dance"};
    std::string banner{};
    // The songs stand in one folder named after the pack, as many archives have them.
    bool wrapped = false;
  };
  enum class Fault {
    None,
    // The archive itself, served with its own digest.
    Climbs,
    Absolute,
    Link,
    Broken,   // bytes that are no archive
    NoSongs,  // an archive of a readme alone
    // The download.
    Wrong,
    Cut,
    Slow,
    Refused,
  };

  explicit PackArchive(LocalService& service);
  // Adds or replaces a pack of the list.
  void add(Pack pack);
  void remove(const std::string& id);
  void set_fault(const std::string& id, Fault fault);
  // How many times a pack's archive was asked for.
  int asked(const std::string& id) const;
  // The archive as it is served (its digest is what the list says), fault included.
  std::string archive(const std::string& id) const;
  // A song.ini with one chart, as the songs of a pack have it.
  static std::string SongIni(const std::string& title);

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace qlv::tests
