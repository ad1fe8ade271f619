#pragma once
// The packages the local test service offers to the host's package service: "packages/check"
// (POST, what is installed here as {installed: [{id, version}]}) answers with what to install,
// update or remove (each with its kind, title, version, size, address and SHA-256) and the newer
// game build, if any; "packages/file/<id>" serves a package's archive.
// A package can be made hostile (its archive climbing out, absolute, a link, too many entries or
// too large unpacked) or its download can misbehave (cut short, wrong bytes, slow, refused).

#include <memory>
#include <string>
#include <vector>

namespace qlv::tests {

class LocalService;

class PackageOffers {
 public:
  struct File {
    std::string name;
    std::string data;
  };
  struct Package {
    std::string id;
    std::string kind = "theme";
    std::string title;
    std::string version = "1";
    std::vector<File> files;
    bool optional = false;
    bool removed_by_theme = false;
    std::string banner{};
  };
  enum class Fault {
    None,
    // The archive itself, served with its own digest.
    Climbs,
    ClimbsWithBackslashes,
    Absolute,
    Link,
    TooMany,   // more entries than the service's cap (4096)
    TooLarge,  // 2 MiB unpacked from a small archive
    // The download.
    Wrong,
    Cut,
    Slow,
    Refused,
  };
  struct GameBuild {
    std::string version;
    bool required = false;
    std::string url;  // "" for no page
  };

  explicit PackageOffers(LocalService& service);
  // Adds or replaces a package of the catalog.
  void offer(Package package);
  // Takes a package out of the catalog: where it is installed, the check says to remove it.
  void withdraw(const std::string& id);
  void set_fault(const std::string& id, Fault fault);
  void set_game_build(GameBuild build);
  // How many times a package's archive was asked for, and the token of the last check.
  int asked(const std::string& id) const;
  std::string last_token() const;
  // The archive as it is served (its digest is what the check says), fault included.
  std::string archive(const std::string& id) const;

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace qlv::tests
