#pragma once
// The online library's catalog as the local test service serves it to the library screen: the
// packs of both origins a page at a time ("packs"), one pack with its songs ("packs/<id>"), the
// signed-in account's library ("library", each pack with its source and the account's songs of
// it), adding a pack to that library ("library/add") and the theme packages' banners
// ("packages/catalog?kind=theme"). An addition can be refused, to test its failure.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qlv::tests {

class LocalService;

class LibraryCatalog {
 public:
  struct Song {
    std::string title, artist;
  };
  struct Pack {
    std::int64_t id = 0;
    std::string title;
    std::string origin = "official";  // "official" or "community"
    std::vector<std::string> games{"dance"};
    std::int64_t size_bytes = 0;
    std::string banner_url{};
    std::vector<Song> songs{};
  };

  explicit LibraryCatalog(LocalService& service);
  // Adds or replaces a pack of the catalog.
  void add(Pack pack);
  // Puts a pack (of the catalog or not) in an account's library, with its source.
  void own(const std::string& username, Pack pack, const std::string& source = "owned");
  // The packs the account's library holds, by id, in the order they came.
  std::vector<std::int64_t> library(const std::string& username) const;
  // From now on "library/add" answers with that failure (an empty message: it adds again).
  void refuse_additions(const std::string& message);
  // A theme package's banner in "packages/catalog".
  void theme_banner(const std::string& id, const std::string& url);
  // How many times a path was asked for ("library", "packs", "packs/12", "library/add").
  int asked(const std::string& path) const;

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace qlv::tests
